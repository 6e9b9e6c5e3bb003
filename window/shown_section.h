#pragma once

// What the user last saw of a project, kept in the user's settings by database file and project, so
// that the project opens on it again; and whether the seam gas table is shown beside the section.

#include "section/analysis.h"

#include <QString>

#include <cstddef>
#include <optional>

namespace ostrel {

struct TShownSection {
    TModelKind Model = TModelKind::RoofLarge;
    int Distance = 5;
    bool Horizontal = false; // the horizontal page was in front
};

// How many files and projects the settings remember, the last shown ones.
inline constexpr std::size_t kKeptShownSections = 100;

std::optional<TShownSection> ReadShownSection(const QString& databaseFile, int projectID);
void WriteShownSection(const QString& databaseFile, int projectID, const TShownSection& shown);

// Shown unless the user hid it.
bool SeamGasPanelSetting();
void SetSeamGasPanelSetting(bool shown);

} // namespace ostrel
