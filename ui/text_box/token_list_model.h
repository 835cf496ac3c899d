#pragma once

#include <QAbstractListModel>
#include <cstddef>
#include <string>
#include <vector>

namespace tecloria {

// The token list behind the main window's List1: the tokens of the last conversion, kept as they
// came out of the conversion and turned into display text only for the rows the view asks for,
// so that a melody of hundreds of thousands of tokens fills the list at once.
class TokenListModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void clear();
    void setTokens(std::vector<std::u32string> tokens);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    // A list view counts its rows in an int.
    static constexpr std::size_t kMaxRows = 0x7fffffff;
    std::vector<std::u32string> tokens_;
};

}  // namespace tecloria
