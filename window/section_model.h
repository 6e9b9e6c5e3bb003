#pragma once

// The strata model of the analysis chosen in the main window, and the message of a failed data check.

#include <QString>

#include <memory>

class TAllData;
class TModel;
class TSVUCSConversion;

namespace ostrel {

// Model options: 1 floor, 2 medium longwall roof, 3 large longwall roof.
std::unique_ptr<TModel> CreateSectionModel(int modelOption, TAllData* allData, TSVUCSConversion* conversion);
// Texts 250-253 for the result of TModel::CheckData.
QString DataCheckMessage(float code);

} // namespace ostrel
