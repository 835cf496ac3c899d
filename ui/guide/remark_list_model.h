#pragma once

#include <guide/guide_steps.h>
#include <guide/melody_check.h>

#include <QAbstractListModel>

namespace tecloria {

// The melody check's remarks for the guide's list, each turned into its text only when the view
// shows its row: a tune full of ignored tokens may have tens of thousands.
class RemarkListModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The remarks of `check` on `steps`, both kept by the caller while the model shows them.
    void setCheck(const guide::MelodyCheck* check, const guide::GuideSteps* steps);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const guide::MelodyCheck* check_ = nullptr;
    const guide::GuideSteps* steps_ = nullptr;
};

}  // namespace tecloria
