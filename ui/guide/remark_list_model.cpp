/*
 * Hands a view the remarks straight from the caller's check and steps, of which it holds only
 * pointers, and builds a remark's text anew at each request.
 */
#include <ui/guide/remark_list_model.h>

#include <QString>
#include <algorithm>
#include <cstddef>

namespace tecloria {

void RemarkListModel::setCheck(const guide::MelodyCheck* check, const guide::GuideSteps* steps) {
    beginResetModel();
    check_ = check;
    steps_ = steps;
    endResetModel();
}

int RemarkListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a remark, which has no rows under it.
    if (parent.isValid() || check_ == nullptr) return 0;
    return static_cast<int>(std::min<std::size_t>(check_->remarks.size(), 0x7fffffff));
}

QVariant RemarkListModel::data(const QModelIndex& index, int role) const {
    // With no check set rowCount() is 0, so this also keeps the null pointers from being followed.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::AccessibleTextRole) {
        const guide::Remark& remark = check_->remarks[static_cast<std::size_t>(index.row())];
        return QString::fromStdString(guide::RemarkText(remark, *steps_));
    }
    return {};
}

}  // namespace tecloria
