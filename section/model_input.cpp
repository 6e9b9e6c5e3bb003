#include "section/model_input.h"

QString CheckModelInput(TModelKind kind, const TChildData& childData) {
    return CheckModelInputs(childData, kind == TModelKind::Floor);
}
