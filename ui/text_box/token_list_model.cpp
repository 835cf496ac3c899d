/*
 * Replaces the whole list inside a model reset, and keeps data() within the bound that rowCount()
 * reports.
 */
#include <ui/text_box/token_list_model.h>

#include <QString>
#include <algorithm>
#include <utility>

namespace tecloria {

void TokenListModel::clear() { setTokens({}); }

void TokenListModel::setTokens(std::vector<std::u32string> tokens) {
    beginResetModel();
    tokens_ = std::move(tokens);
    endResetModel();
}

int TokenListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a valid parent, being a token's own row, has no children.
    if (parent.isValid()) return 0;
    // Capping before the cast keeps a huge count from turning negative.
    return static_cast<int>(std::min<std::size_t>(tokens_.size(), kMaxRows));
}

QVariant TokenListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        return QString::fromStdU32String(tokens_[static_cast<std::size_t>(index.row())]);
    }
    return {};
}

}  // namespace tecloria
