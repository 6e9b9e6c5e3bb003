#pragma once

// The check of a model's inputs for the analysis chosen (the rules are data/model_input_rules).

#include "data/model_input_rules.h"
#include "section/analysis.h"

namespace ostrel {

// Empty when the model of that kind can start on the project the data module stands on; otherwise
// one message naming the table (and row), the field and the value.
QString CheckModelInput(TModelKind kind, const TChildData& childData);

} // namespace ostrel
