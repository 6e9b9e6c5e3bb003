#pragma once

// A record navigator: first, prior, next, last, insert, delete (after confirmation), edit, post,
// cancel and refresh on a dataset, each button enabled when its action can apply.

#include "platform/db/dataset.h"

#include <QWidget>

#include <array>
#include <functional>

class QToolButton;

namespace ostrel {

namespace ui {

enum class TNavigateBtn { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };

class TDBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit TDBNavigator(QWidget* parent = nullptr);
    ~TDBNavigator() override;

    // Acts on dataSet (not owned; null unbinds, which must happen before the dataset goes).
    void SetDataSet(TDataSet* dataSet);
    TDataSet* DataSet() const { return Data; }
    // Runs before a button's action; throwing EAbort cancels the action.
    std::function<void(TNavigateBtn)> BeforeAction;
    // When set, the Delete button runs it in place of its own question and deletion of the current
    // row (a grid beside it deletes its selected rows with one question). Returns whether it deleted.
    std::function<bool()> DeleteRows;
    // Runs a button's action as a click would (reports a refusal). Returns whether it was done.
    bool BtnClick(TNavigateBtn button);
    QToolButton* Button(TNavigateBtn button) const { return Buttons[static_cast<size_t>(button)]; }
    // Re-reads the tooltips from the data-aware texts.
    void UpdateHints();

private:
    void UpdateButtons();
    TDataSet* Data = nullptr;
    int Observer = 0;
    std::array<QToolButton*, 10> Buttons{};
};

} // namespace ui

} // namespace ostrel
