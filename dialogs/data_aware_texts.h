#pragma once

namespace ostrel {

// Gives the data-aware controls their localised texts (refusal caption, delete question, navigator
// hints). Every dialog with data-aware controls calls it when it is created.
void InstallDataAwareTexts();

} // namespace ostrel
