// The token list's model: one row per token of the last conversion, its text shown and read out
// as it came from the conversion.

#include <ui/text_box/token_list_model.h>

#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

using namespace tecloria;

class TokenListModelTest : public QObject {
    Q_OBJECT

private slots:
    void rowsHoldTheTokens_data() {
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("the empty token of an empty melody") << QStringList{""};
        QTest::newRow("notes, rests and an empty token") << QStringList{"8c1", "", "4.#f2", "16-"};
        QTest::newRow("a character outside the BMP") << QStringList{"\U0001F3B5", "8C1"};
    }

    void rowsHoldTheTokens() {
        QFETCH(QStringList, tokens);
        std::vector<std::u32string> fromConversion;
        for (const QString& token : tokens) fromConversion.push_back(token.toStdU32String());
        TokenListModel model;
        model.setTokens(fromConversion);

        QCOMPARE(model.rowCount(), tokens.size());
        for (int row = 0; row < tokens.size(); ++row) {
            const QModelIndex index = model.index(row, 0);
            QCOMPARE(model.data(index, Qt::DisplayRole).toString(), tokens[row]);
            QCOMPARE(model.data(index, Qt::AccessibleTextRole).toString(), tokens[row]);
            QVERIFY(!model.data(index, Qt::EditRole).isValid());
            QCOMPARE(model.rowCount(index), 0);  // a list: no row has rows of its own
        }
        QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());
    }

    // Each new conversion replaces the list as a whole, and a failed one starts from nothing.
    void setTokensAndClearResetTheModel() {
        TokenListModel model;
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setTokens({U"8c1", U"8d1"});
        model.setTokens({U"4e2"});
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("4e2"));
        model.clear();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(resets.size(), 3);
    }
};

QTEST_MAIN(TokenListModelTest)
#include "token_list_model_test.moc"
