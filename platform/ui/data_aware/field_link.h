#pragma once

// The tie between a data-aware control and one field of a dataset: follows the dataset's data
// source and tells the control when to show the field again.

#include "platform/db/dataset.h"

#include <QString>

#include <functional>

namespace ostrel {

namespace ui {

class TFieldLink {
public:
    explicit TFieldLink(std::function<void()> changed) : Changed(std::move(changed)) {}
    ~TFieldLink() {
        if (Data) Data->Source()->RemoveListener(Listener);
    }
    TFieldLink(const TFieldLink&) = delete;
    TFieldLink& operator=(const TFieldLink&) = delete;

    // Follows dataSet's field (null unbinds; a dataset must be unbound before it is destroyed).
    void Bind(TDataSet* dataSet, const QString& fieldName) {
        if (Data) Data->Source()->RemoveListener(Listener);
        Data = dataSet;
        Name = fieldName;
        Listener = Data ? Data->Source()->AddListener([this](TDataSource&) { Changed(); }) : 0;
        Changed();
    }
    TDataSet* DataSet() const { return Data; }
    const QString& FieldName() const { return Name; }
    // The field, while the dataset is open and holds it.
    TField* Field() const { return Data && Data->Active() ? Data->FindField(Name) : nullptr; }
    bool CanEdit() const {
        const TField* f = Field();
        return f && !Data->ReadOnly() && !f->ReadOnly && !f->Calculated();
    }
    // Puts the dataset into edit mode (appending when it has no row) so the field can be set.
    void BeginEdit() const {
        if (Data->GetState() != TDataSetState::Edit && Data->GetState() != TDataSetState::Insert)
            Data->Edit();
    }

private:
    std::function<void()> Changed;
    TDataSet* Data = nullptr;
    QString Name;
    int Listener = 0;
};

} // namespace ui

} // namespace ostrel
