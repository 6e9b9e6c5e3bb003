/*
 * Reduces the analysis kind to the floor-or-roof choice that the input rules take.
 */
#include "section/model_input.h"

namespace ostrel {

QString CheckModelInput(TModelKind kind, const TChildData& childData) {
    return CheckModelInputs(childData, kind == TModelKind::Floor);
}

} // namespace ostrel
