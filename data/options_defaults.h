#pragma once

namespace ostrel {

class TDataSet;

// Sets the display options of a new project on the OPTIONS row being inserted, in column order.
void SetDefaultOptions(TDataSet& options);

} // namespace ostrel
