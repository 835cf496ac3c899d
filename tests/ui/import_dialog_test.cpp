// The import dialog on its own: what it opens with, how it follows what is pasted and typed, the
// remarks and the places they select, and how it closes.

#include <ui/import/import_dialog.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "midi_bytes.h"
#include "window_test_support.h"

using namespace tecloria;
using namespace tecloria::testing;

namespace {

// Puts the item texts in list order, so that one comparison with a QStringList checks the wording,
// the number and the order of the rows together.
QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

}  // namespace

class ImportDialogTest : public QObject {
    Q_OBJECT

private:
    // The sole owner, as the dialog gets no parent. Closing the dialog only hides it, so its state
    // can still be read until cleanup() or the next open().
    std::unique_ptr<frmImport> dialog_;

    frmImport& open() {
        dialog_ = std::make_unique<frmImport>();
        dialog_->show();
        dialog_->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog_.get())) qWarning("the dialog is not active");
        return *dialog_;
    }
    QPlainTextEdit* text1() { return Control<QPlainTextEdit>(*dialog_, "txtPasted"); }
    QString summary() { return Control<QLabel>(*dialog_, "lblSummary")->text(); }
    QString notation() { return Control<QPlainTextEdit>(*dialog_, "txtNotation")->toPlainText(); }
    QListWidget* remarks() { return Control<QListWidget>(*dialog_, "lstRemarks"); }
    QPushButton* ok() { return Control<QPushButton>(*dialog_, "cmdOK"); }

private slots:
    // Qt Test runs this after each test function and each of its data rows, also when a check has
    // failed, so no dialog is left to react when the next row sets the clipboard.
    void cleanup() { dialog_.reset(); }

    void isTheImportWindow() {
        QGuiApplication::clipboard()->clear();
        frmImport& dialog = open();
        QCOMPARE(dialog.objectName(), QStringLiteral("frmImport"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Importar melodía"));
        QCOMPARE(ok()->text(), QStringLiteral("&Aceptar"));
        QCOMPARE(Control<QPushButton>(dialog, "cmdCancel")->text(), QStringLiteral("&Cancelar"));
        QVERIFY(ok()->isDefault());
        QCOMPARE(QApplication::focusWidget(), text1());
        // Every control the user works says in a tooltip what it does, as it tells a screen
        // reader.
        for (const char* name :
             {"txtPasted", "lstVoices", "spnTranspose", "cmdFewestPresses", "spnStart",
              "txtNotation", "lstRemarks", "cmdOpenFile", "cmdListen", "cmdOK", "cmdCancel"}) {
            const QWidget* control = Control(dialog, name);
            QVERIFY2(!control->toolTip().isEmpty(), name);
            QCOMPARE(control->toolTip(), control->accessibleDescription());
        }
    }

    // At a large font, with a name of hundreds of letters and with a MIDI file's voices, the
    // dialog still fits the screen, its summary takes just the lines it needs and its boxes show
    // whole lines.
    void fitsTheScreenAtLargeFontsAndLongNames_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("tune");
        QTest::addColumn<bool>("midi");
        const QString tune =
            QStringLiteral("Cumple:d=4,o=6,b=125:8d.,16d,e,d,g,2f#,8d.,16d,e,d,a,2g");
        // Three hundred letters without a space give word wrapping no place to break the name.
        const QString named = QString(300, QLatin1Char('x')) + QStringLiteral(":d=4,o=6,b=125:c,d");
        for (const int points : {9, 16}) {
            QTest::addRow("%d pt", points) << points << tune << false;
            QTest::addRow("%d pt, a long name", points) << points << named << false;
            // The tune is empty here, so the dialog opens with nothing read and the file is loaded
            // into it afterwards.
            QTest::addRow("%d pt, a MIDI file", points) << points << QString() << true;
        }
    }

    void fitsTheScreenAtLargeFontsAndLongNames() {
        QFETCH(int, points);
        QFETCH(QString, tune);
        QFETCH(bool, midi);
        const AtFontSize font(points);
        QGuiApplication::clipboard()->setText(tune);
        frmImport& dialog = open();
        QTemporaryDir folder;
        if (midi) {  // six voices, more than the list shows at once, named at length
            std::vector<Track> tracks;
            for (int t = 0; t < 6; ++t) {
                const std::string name = "Voz número " + std::to_string(t + 1) +
                                         " de una canción con pistas de nombres largos";
                tracks.push_back(TrackOfNotes({{0, 1, 60 + t}, {1, 1, 62 + t}}, 480, 0, name));
            }
            const QString path = folder.filePath(QStringLiteral("voces.mid"));
            QFile file(path);
            const Bytes bytes = MidiFileOf(1, 480, tracks);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<qint64>(bytes.size()));
            file.close();
            dialog.openFile(path);
        }
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(20);

        const QRect available = dialog.screen()->availableGeometry();
        QVERIFY2(dialog.width() <= available.width() && dialog.height() <= available.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(dialog.width()).arg(dialog.height())));
        QVERIFY(dialog.rect().contains(ok()->geometry()));
        auto* label = Control<QLabel>(dialog, "lblSummary");
        const int line = label->fontMetrics().lineSpacing();
        QVERIFY2(label->height() < label->heightForWidth(label->width()) + line,
                 qPrintable(QStringLiteral("summary %1 px high for %2 px of text")
                                .arg(label->height())
                                .arg(label->heightForWidth(label->width()))));
        for (const char* name : {"txtPasted", "txtNotation", "lstRemarks"}) {
            auto* box = Control<QAbstractScrollArea>(dialog, name);
            QVERIFY2(box->viewport()->height() >= 2 * box->fontMetrics().lineSpacing(), name);
            // At its own size and the usual font, where the screen leaves room, the results read
            // four lines at least.
            if (points == 9 && name != std::string_view("txtPasted") && available.height() >= 700) {
                QVERIFY2(box->viewport()->height() >= 4 * box->fontMetrics().lineSpacing(), name);
            }
        }
        if (!midi) return;
        // The voice list shows whole rows: its first four where the screen has room for them,
        // at least one; none shows in part.
        auto* voices = Control<QListWidget>(dialog, "lstVoices");
        QVERIFY(voices->isVisible());
        QCOMPARE(voices->count(), 6);
        QVERIFY(dialog.rect().contains(voices->geometry()));
        const QRect inside = voices->viewport()->rect();
        int whole = 0;
        for (int row = 0; row < voices->count(); ++row) {
            const QRect place = voices->visualItemRect(voices->item(row));
            if (!place.intersects(inside)) continue;
            QVERIFY2(inside.contains(place), qPrintable(QString::number(row)));
            QVERIFY(place.height() >= voices->fontMetrics().lineSpacing());
            ++whole;
        }
        QVERIFY(whole >= 1);
        // A netbook's 1024 x 600 at 144 dpi leaves 400 points: two voices, and the buttons, still.
        if (available.height() >= 400) QVERIFY2(whole >= 2, qPrintable(QString::number(whole)));
        if (available.height() >= 700 && points == 9) QCOMPARE(whole, 4);
        // Fewer than four only where one more would take the dialog past the screen's room (a
        // window frame's height left for it), as at a large font with long names wrapped.
        if (whole < 4) {
            const int next = voices->visualItemRect(voices->item(whole)).height();
            QVERIFY2(dialog.layout()->totalMinimumSize().height() + next > available.height() - 48,
                     qPrintable(QStringLiteral("%1 voices shown").arg(whole)));
        }
    }

    void opensWithTheClipboardOnlyWhenItHoldsARingTone_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("box");
        const QString rtttl = QStringLiteral("Himno:d=4,o=6,b=100:f#,f#,g,a");
        const QString keys = QStringLiteral("3 8 * 4 # (5) 9 0");
        QTest::newRow("RTTTL") << rtttl << rtttl;
        QTest::newRow("RTTTL over lines") << "Himno:d=4,o=6,b=100:\nf#,f#,\ng,a"
                                          << "Himno:d=4,o=6,b=100:\nf#,f#,\ng,a";
        QTest::newRow("key code") << keys << keys;
        // It has one colon, where the RTTTL rows have two.
        QTest::newRow("a sentence") << "Nota: cualquier cosa"
                                    << "";
        QTest::newRow("notes without their colons") << "8e6,8f#6"
                                                    << "";
        QTest::newRow("a telephone number") << "Llame al 555 1234"
                                            << "";
        // Text that is there but empty, unlike the cleared clipboard of
        // opensEmptyWithAClipboardOfNoText().
        QTest::newRow("empty text") << ""
                                    << "";
    }

    // The selection is compared by size because selectedText() gives a line break as U+2029, so
    // the text over several lines would differ from the box's though all of it is selected.
    void opensWithTheClipboardOnlyWhenItHoldsARingTone() {
        QFETCH(QString, clipboard);
        QFETCH(QString, box);
        QGuiApplication::clipboard()->setText(clipboard);
        open();
        QCOMPARE(text1()->toPlainText(), box);
        QCOMPARE(ok()->isEnabled(), !box.isEmpty());
        // All of it selected, so that typing or pasting replaces it.
        QCOMPARE(text1()->textCursor().selectedText().size(), box.size());
    }

    void opensEmptyWithAClipboardOfNoText() {
        QGuiApplication::clipboard()->clear();
        open();
        QCOMPARE(text1()->toPlainText(), QString());
        dialog_.reset();
        auto* picture = new QMimeData;
        picture->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
        QGuiApplication::clipboard()->setMimeData(picture);
        open();
        QCOMPARE(text1()->toPlainText(), QString());
        QVERIFY(!ok()->isEnabled());
        QCOMPARE(summary(), QStringLiteral("Pegue un tono RTTTL, como "
                                           "«Nombre:d=4,o=5,b=125:8e6,8f#6,4.g6», un código de "
                                           "teclas, como «3 8 * 4 # (5) 9 0», o la notación, "
                                           "como «8e2 8#f2 4.g2»; o abra un archivo MIDI"));
    }

    // A clipboard whose data has no format at all (what X hands over when nothing owns it) must
    // not bring the dialog down when it is pasted into the box: the selection goes, nothing else.
    void pasteOfDataWithoutAnyFormatTakesNothing() {
        QGuiApplication::clipboard()->clear();
        open();
        text1()->setPlainText(QStringLiteral("4c1"));
        text1()->selectAll();
        // A new QMimeData without data lists no formats, which is the case wanted; the clipboard
        // owns it from here on.
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
        QTest::keyClick(text1(), Qt::Key_V, Qt::ControlModifier);
        // The first shortcut has already removed the selection, so this one pastes into an empty
        // box with nothing selected.
        QTest::keyClick(text1(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(text1()->toPlainText(), QString());
        QVERIFY(!ok()->isEnabled());
    }

    void followsWhatIsPasted_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("notation");
        QTest::addColumn<QStringList>("remarks");
        // The tune's octave 6 is written as 2 and the sharp goes before the letter: with the
        // default length 4, "f#" becomes "4#f2".
        QTest::newRow("RTTTL") << "Himno:d=4,o=6,b=100:f#,f#,g,a,a,g,f#,e"
                               << "Tono RTTTL «Himno», 100 ppm, 8 notas y silencios"
                               << "4#f2 4#f2 4g2 4a2 4a2 4g2 4#f2 4e2"
                               << QStringList{"Ninguna: todo se ha leído tal cual"};
        // One remark for each departure from the text, in the order of the text. The "x" yields no
        // note, so three entries leave two notes, and "64d" comes out as "32d2".
        QTest::newRow("RTTTL with remarks")
            << "t:d=4,o=6,b=120:c,x,64d"
            << "Tono RTTTL «t», 125 ppm, 2 notas y silencios"
            << "4c2 32d2"
            << QStringList{"El teléfono no tiene b=120: se toca a 125 ppm",
                           "«x» no es una nota (c d e f g a b h p): se salta",
                           "El teléfono no tiene 1/64: se lee como 1/32"};
        // Length and octave carry over from note to note. "3 8 *" gives "8e2", "4 #" keeps both
        // and gives "8#f2", the parentheses add the dot to the g, and 9 turns its length from 8 to
        // 4, which the rest then keeps.
        QTest::newRow("key code") << "3 8 * 4 # (5) 9 0"
                                  << "Código de teclas, 4 notas y silencios"
                                  << "8e2 8#f2 4.g2 4-"
                                  << QStringList{"Ninguna: todo se ha leído tal cual"};
        // Recognised as a key code and yet without a note: the summary counts 0, the notation is
        // empty and "&Aceptar" stays disabled.
        QTest::newRow("nothing read")
            << "8 9"
            << "Código de teclas, 0 notas y silencios"
            << ""
            << QStringList{"La tecla 8 no actúa sobre nada (aún no hay ninguna nota): se salta",
                           "La tecla 9 no actúa sobre nada (aún no hay ninguna nota): se salta"};
    }

    // The clipboard is filled only after open(), so the text arrives by paste() and not by the
    // reading at opening. The fetched locals hide the members of the same name, hence the
    // "this->".
    void followsWhatIsPasted() {
        QFETCH(QString, text);
        QFETCH(QString, summary);
        QFETCH(QString, notation);
        QFETCH(QStringList, remarks);
        QGuiApplication::clipboard()->clear();
        open();
        QGuiApplication::clipboard()->setText(text);
        text1()->paste();
        QCOMPARE(this->summary(), summary);
        // Untransposed, the notation is the reading's.
        Control<QSpinBox>(*dialog_, "spnTranspose")->setValue(0);
        // The transposition chosen by the dialog may change the notes, so it is set to 0 first.
        // The box, reading().notation and dialog_->notation() then have to agree.
        QCOMPARE(this->notation(), notation);
        QCOMPARE(Rows(this->remarks()), remarks);
        QCOMPARE(ok()->isEnabled(), !notation.isEmpty());
        QCOMPARE(dialog_->reading().notation, notation.toStdU32String());
        QCOMPARE(dialog_->notation(), notation.toStdU32String());
    }

    // A tune written above the phone's octaves, longer than it keeps: it starts an octave down,
    // all notes inside and in its own key, with the presses of what the phone keeps beside it and
    // the fewest presses one click away; the line says what the phone keeps from the start the
    // user chooses; the notation shown and taken is the fitted part.
    void fitsTheTuneToThePhone() {
        QStringList notes;
        for (int i = 0; i < 63; ++i) notes << QString(QLatin1Char("cdefgab"[i % 7]));
        QGuiApplication::clipboard()->setText(QStringLiteral("Alto:d=8,o=8,b=125:") +
                                              notes.join(QLatin1Char(',')));
        frmImport& dialog = open();
        auto* transpose = Control<QSpinBox>(dialog, "spnTranspose");
        auto* start = Control<QSpinBox>(dialog, "spnStart");
        auto* kept = Control<QLabel>(dialog, "lblKept");
        auto* fewest = Control<QPushButton>(dialog, "cmdFewestPresses");
        auto* presses = Control<QLabel>(dialog, "lblPresses");
        QCOMPARE(transpose->value(), -12);
        QCOMPARE(transpose->suffix(), QStringLiteral(" semitonos"));
        // 50 note keys, 8 once, and * twice to the third octave.
        QCOMPARE(presses->text(), QStringLiteral("53 pulsaciones"));
        QCOMPARE(presses->accessibleName(), presses->text());
        // The second octave takes one octave key only.
        QCOMPARE(fewest->text(), QStringLiteral("&Menos pulsaciones: -24"));
        QVERIFY(fewest->isEnabled());
        QTest::mouseClick(fewest, Qt::LeftButton);
        QCOMPARE(transpose->value(), -24);
        QCOMPARE(presses->text(), QStringLiteral("52 pulsaciones"));
        QCOMPARE(fewest->text(), QStringLiteral("&Menos pulsaciones: -24"));
        QVERIFY(!fewest->isEnabled());
        QCOMPARE(kept->text(),
                 QStringLiteral("El teléfono guarda 50 de 63 notas y silencios: de la 1 a la 50"));
        QVERIFY(notation().startsWith(QStringLiteral("8c2 8d2 8e2 8f2 8g2 8a2 8b2 8c2")));
        QCOMPARE(notation().split(QLatin1Char(' ')).size(), 63);
        // Where the reader put the octaves is not said: the tune is fitted from its notes.
        QCOMPARE(Rows(remarks()),
                 QStringList{"El teléfono guarda 50 notas y silencios; el tono tiene 63: las 13 "
                             "últimas no se guardarán"});

        start->setValue(14);
        QCOMPARE(kept->text(),
                 QStringLiteral("El teléfono guarda 50 de 63 notas y silencios: de la 14 a la 63"));
        QCOMPARE(notation().split(QLatin1Char(' ')).size(), 50);
        transpose->setValue(-12);
        QVERIFY(notation().startsWith(QStringLiteral("8b3 8c3 8d3")));  // from the 14th, a b
        transpose->setValue(-11);
        QCOMPARE(transpose->suffix(), QStringLiteral(" semitonos"));
        transpose->setValue(1);
        QCOMPARE(transpose->suffix(), QStringLiteral(" semitono"));
        QVERIFY(fewest->isEnabled());
        // A shift typed in, its digits refitting the tune one by one, comes in as typed.
        for (const int from : {0, -12, 5}) {
            transpose->setValue(from);
            transpose->setFocus();
            transpose->selectAll();
            QTest::keyClicks(transpose, QStringLiteral("12"));
            QCOMPARE(transpose->value(), 12);
        }
        QCOMPARE(QString::fromStdU32String(dialog.notation()), notation());
        QCOMPARE(Control<QPushButton>(dialog, "cmdListen")->isEnabled(), false);  // no player
    }

    // The summary is as high as its lines: the hint's two lines, then one for a short tune's
    // summary, with no empty band left under it.
    void theSummaryTakesTheLinesOfWhatItSays() {
        QGuiApplication::clipboard()->clear();
        frmImport& dialog = open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* label = Control<QLabel>(dialog, "lblSummary");
        const int line = label->fontMetrics().lineSpacing();
        QTRY_VERIFY(label->height() >= 2 * line);  // the hint, over two lines
        QTest::keyClicks(text1(), QStringLiteral("t:d=4,o=5,b=125:c"));
        QTRY_VERIFY2(label->height() < 2 * line, qPrintable(QString::number(label->height())));
        QVERIFY(label->height() >= line);
    }

    void followsEveryKeyTyped() {
        QGuiApplication::clipboard()->clear();
        open();
        QVERIFY(!ok()->isEnabled());
        QTest::keyClicks(text1(), QStringLiteral("t::"));
        QCOMPARE(summary(), QStringLiteral("Tono RTTTL «t», 63 ppm, 0 notas y silencios"));
        QCOMPARE(Rows(remarks()), QStringList{QStringLiteral("El tono no tiene notas")});
        QVERIFY(!ok()->isEnabled());
        QTest::keyClicks(text1(), QStringLiteral("8c"));
        QCOMPARE(dialog_->reading().notation, U"8c2");
        QCOMPARE(notation(), QStringLiteral("8c2"));  // as written, in its own key
        QVERIFY(ok()->isEnabled());
        QTest::keyClicks(text1(), QStringLiteral("5,"));
        QCOMPARE(notation(), QStringLiteral("8c1"));
        QCOMPARE(Rows(remarks()), QStringList{QStringLiteral("Nota vacía entre comas: se salta")});
        QTest::keyClick(text1(), Qt::Key_Backspace);
        QCOMPARE(Rows(remarks()),
                 QStringList{QStringLiteral("Ninguna: todo se ha leído tal cual")});
        text1()->clear();
        QVERIFY(summary().startsWith(QStringLiteral("Pegue un tono RTTTL")));
        QCOMPARE(remarks()->count(), 0);
        QVERIFY(!ok()->isEnabled());
    }

    // Places count characters of the text: a line break is one, and so is a character beyond
    // U+FFFF, which the box holds as two.
    void choosingARemarkSelectsItsPlace_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("selected");
        QTest::newRow("unknown letter") << "t:d=4,o=6,b=63:c,x,d" << 0 << "x";
        // The place is the value alone, without its "b=".
        QTest::newRow("tempo") << "t:d=4,o=6,b=120:c" << 0 << "120";
        QTest::newRow("after a line break") << "t:d=4,o=6,b=63:\nc,\n8c6x" << 0 << "x";
        // The symbol gets a remark of its own in row 0, so "xy" is in row 1. Its place is
        // character 19 but position 20 in the box; a count not converted would select ",x".
        QTest::newRow("after a character beyond U+FFFF")
            << QString::fromUtf8("t:d=4,o=6,b=63:c,\U0001F3B5,xy") << 1 << "xy";
        QTest::newRow("on it") << QString::fromUtf8("1 \U0001F3B5 2") << 0
                               << QString::fromUtf8("\U0001F3B5");
    }

    void choosingARemarkSelectsItsPlace() {
        QFETCH(QString, text);
        QFETCH(int, row);
        QFETCH(QString, selected);
        QGuiApplication::clipboard()->clear();
        open();
        text1()->setPlainText(text);
        remarks()->setFocus();
        remarks()->setCurrentRow(row);
        QCOMPARE(text1()->textCursor().selectedText(), selected);
        QCOMPARE(QApplication::focusWidget(), remarks());  // the list keeps the keyboard
        // Moves to the remark before, whose place must then be selected instead. From row 0 there
        // is nowhere to go, so the check below is for later rows only.
        QTest::keyClick(remarks(), Qt::Key_Up);
        if (row > 0) QVERIFY(text1()->textCursor().selectedText() != selected);
    }

    void saysHowManyRemarksItLeftOut() {
        QGuiApplication::clipboard()->clear();
        open();
        // Each "x" brings a remark, 1200 in all. The list shows 1000 and one more row that counts
        // the other 200, hence 1001 rows with the last at index 1000. The final "c" is the one
        // note that keeps "&Aceptar" enabled.
        QString text = QStringLiteral("t::");
        for (int i = 0; i < 1200; ++i) text += QStringLiteral("x,");
        text += QStringLiteral("c");
        text1()->setPlainText(text);
        QCOMPARE(remarks()->count(), 1001);
        QListWidgetItem* last = remarks()->item(1000);
        QCOMPARE(last->text(), QStringLiteral("Y 200 observaciones más"));
        // It stands for no single place in the text, so it cannot be selected; the keyboard can
        // still reach it, as End shows below.
        QVERIFY(!(last->flags() & Qt::ItemIsSelectable));
        QVERIFY(ok()->isEnabled());
        // The list, laid out a hundred rows at a time, has them all in moments; then End goes to
        // its last row and shows it.
        QTRY_VERIFY(remarks()->visualItemRect(last).isValid());
        remarks()->setFocus();
        QTest::keyClick(remarks(), Qt::Key_End);
        QCOMPARE(remarks()->currentRow(), 1000);
        QTRY_VERIFY(remarks()->viewport()->rect().contains(remarks()->visualItemRect(last)));
    }

    // "how" is either the name of the button to click or the key to press.
    void closes_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Aceptar") << "cmdOK" << int(QDialog::Accepted);
        QTest::newRow("Enter") << "Enter" << int(QDialog::Accepted);
        QTest::newRow("Cancelar") << "cmdCancel" << int(QDialog::Rejected);
        QTest::newRow("Escape") << "Escape" << int(QDialog::Rejected);
    }

    void closes() {
        QFETCH(QString, how);
        QFETCH(int, result);
        // A key code with three notes, so that "&Aceptar" is enabled as soon as the dialog opens.
        QGuiApplication::clipboard()->setText(QStringLiteral("1 2 3"));
        frmImport& dialog = open();
        if (how == QLatin1String("Enter")) {
            // In the box Enter starts a new line; elsewhere it presses "&Aceptar".
            remarks()->setFocus();
            QTest::keyClick(remarks(), Qt::Key_Return);
        } else if (how == QLatin1String("Escape")) {
            QTest::keyClick(text1(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(Control<QPushButton>(dialog, how), Qt::LeftButton);
        }
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);
    }
};

// Makes a main() with a QApplication, which widgets need, and runs the private slots in the order
// they are declared. The .moc include has to follow because a class with Q_OBJECT in a source file
// gets its meta-object code from there.
QTEST_MAIN(ImportDialogTest)
#include "import_dialog_test.moc"
