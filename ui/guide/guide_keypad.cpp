/*
 * Draws the guide's phone keypad and names the key to press for screen readers. setCurrent()
 * stores the key and the kind of press, passes on a new name and asks for a repaint, in which
 * paintEvent() reads that state. sizeHint() and paintEvent() work out the digit font and the gaps
 * separately, so a change to one must be made in the other for the words to fit. The accessible
 * interface comes from a factory that the constructor installs before it first names the keypad.
 */
#include <guide/guide_steps.h>
#include <ui/guide/guide_keypad.h>
#include <ui/guide/guide_texts.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>

namespace tecloria {

namespace {

// Listed row by row; paintEvent() derives a key's place from its index, so the count must stay
// kKeypadColumns * kKeypadRows, here 12.
constexpr char32_t kKeypadKeys[] = {U'1', U'2', U'3', U'4', U'5', U'6',
                                    U'7', U'8', U'9', U'*', U'0', U'#'};
constexpr int kKeypadColumns = 3;
constexpr int kKeypadRows = 4;
constexpr int kKeyGap = 6;
constexpr int kCompactKeyGap = 3;

// The keypad as a screen reader meets it: a panel named after the key to press now.
QAccessibleInterface* KeypadAccessible(const QString& key, QObject* object) {
    // Qt asks the factory about other classes too; null lets it look further. The matching class
    // name is what makes the cast below valid.
    if (key != QLatin1String(GuideKeypad::staticMetaObject.className())) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
}

}  // namespace

GuideKeypad::GuideKeypad(QWidget* parent) : QWidget(parent) {
    // Installed before the keypad is first named: naming a control is when Qt first looks up
    // its accessible interface, and the interface found then is the one kept.
    static const bool accessibleInstalled = [] {
        // The static's initialiser runs once, however many keypads are built, so the factory is
        // not installed twice.
        QAccessible::installFactory(&KeypadAccessible);
        return true;
    }();
    (void)accessibleInstalled;
    setFocusPolicy(Qt::StrongFocus);
    // Layouts give the keypad exactly its sizeHint(), which is why setCompact() has to report a
    // change of size.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QStringList keys;
    for (const char32_t key : kKeypadKeys) {
        keys << QStringLiteral("%1 %2").arg(KeyText(key), FromUtf8(guide::KeyFunction(key)));
    }
    setAccessibleDescription(QStringLiteral("Teclado del teléfono: ") +
                             keys.join(QStringLiteral(", ")));
    setCurrent(0, false);
}

void GuideKeypad::setCurrent(char32_t key, bool longPress) {
    key_ = key;
    // The number 0 means no key, while the key U'0' has the code 48 and counts as one. Without a
    // key the long press is dropped, so the two fields never contradict each other.
    longPress_ = longPress && key != 0;
    QString name = QStringLiteral("Teclado: ninguna tecla por pulsar");
    if (key != 0) {
        name = QStringLiteral("Teclado: ") + PressInstruction({key, longPress_});
    }
    Announce(this, name);
    update();
}

void GuideKeypad::setCompact(bool compact) {
    if (compact == compact_) return;
    compact_ = compact;
    // Makes the layout ask for sizeHint() again; update() alone would repaint at the old size.
    updateGeometry();
    update();
}

// All cells share the size of the widest content: three digits, the longest function word or
// "mantener".
QSize GuideKeypad::sizeHint() const {
    QFont digitFont = font();
    digitFont.setPointSizeF(digitFont.pointSizeF() * 1.4);
    digitFont.setBold(true);
    const QFontMetrics digits(digitFont);
    const QFontMetrics small(font());
    int width = digits.horizontalAdvance(QStringLiteral("0")) * 3;
    for (const char32_t key : kKeypadKeys) {
        width = std::max(width, small.horizontalAdvance(FromUtf8(guide::KeyFunction(key))));
    }
    // Counted even when no long press is shown, so that the keypad keeps its size when one comes
    // up.
    width = std::max(width, small.horizontalAdvance(QStringLiteral("mantener")));
    // Compact keys keep only the words' own margins inside the key's ring.
    const int cellWidth = width + (compact_ ? 6 : small.averageCharWidth() + 10);
    const int cellHeight =
        digits.height() + small.height() + (compact_ ? 8 : small.height() / 2 + 10);
    const int gap = compact_ ? kCompactKeyGap : kKeyGap;
    // Gaps also run along the outer edges, hence one more than the columns or rows: cells 60 wide
    // with a gap of 6 give 3 * 60 + 4 * 6 = 204.
    return {kKeypadColumns * cellWidth + (kKeypadColumns + 1) * gap,
            kKeypadRows * cellHeight + (kKeypadRows + 1) * gap};
}

void GuideKeypad::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    const int gap = compact_ ? kCompactKeyGap : kKeyGap;
    // Undoes the sum in sizeHint(): (204 - 24) / 3 = 60. Integer division leaves any spare pixels
    // at the right and bottom edges.
    const int cellWidth = (width() - (kKeypadColumns + 1) * gap) / kKeypadColumns;
    const int cellHeight = (height() - (kKeypadRows + 1) * gap) / kKeypadRows;

    QFont digitFont = font();
    digitFont.setPointSizeF(digitFont.pointSizeF() * 1.4);
    digitFont.setBold(true);
    const QFontMetrics digits(digitFont);

    // The phone's body behind the keys.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.color(QPalette::Mid));
    painter.drawRoundedRect(rect(), kKeyGap * 2, kKeyGap * 2);

    for (int i = 0; i < kKeypadColumns * kKeypadRows; ++i) {
        const char32_t key = kKeypadKeys[i];
        // For i = 7, the key U'8', this is column 1 and row 2; with cells 60 by 40 and a gap of 6
        // its corner is at (72, 98).
        const QRectF cell(gap + (i % kKeypadColumns) * (cellWidth + gap),
                          gap + (i / kKeypadColumns) * (cellHeight + gap), cellWidth, cellHeight);
        // With key_ at 0 no key matches, as the table holds no 0.
        const bool current = key == key_;
        const QColor face =
            current ? colours.color(QPalette::Highlight) : colours.color(QPalette::Button);
        const QColor ink = current ? colours.color(QPalette::HighlightedText)
                                   : colours.color(QPalette::ButtonText);
        painter.setBrush(face);
        painter.setPen(QPen(current ? colours.color(QPalette::Text) : colours.color(QPalette::Dark),
                            current ? 3 : 1));
        // The pen is centred on the outline, so the inset keeps the 3-pixel border from spreading
        // more than half a pixel into the gap.
        painter.drawRoundedRect(cell.adjusted(1, 1, -1, -1), kKeyGap, kKeyGap);
        if (current && longPress_) {
            // A long press: a second, dashed ring inside the key, and "mantener" under its digit.
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(ink, 2, Qt::DashLine));
            painter.drawRoundedRect(cell.adjusted(4, 4, -4, -4), kKeyGap / 2.0, kKeyGap / 2.0);
        }

        painter.setPen(ink);
        painter.setFont(digitFont);
        const QRectF digitArea(cell.left(), cell.top() + 6, cell.width(), digits.height());
        painter.drawText(digitArea, Qt::AlignCenter, KeyText(key));
        painter.setFont(font());
        // The word gets what the digit leaves: in a cell 50 high with digits 22 high it starts at
        // 28 and has 50 - 28 - 2 = 20.
        const QRectF functionArea(cell.left() + 2, digitArea.bottom(), cell.width() - 4,
                                  cell.bottom() - digitArea.bottom() - 2);
        const QString words =
            current && longPress_ ? QStringLiteral("mantener") : FromUtf8(guide::KeyFunction(key));
        painter.drawText(functionArea, Qt::AlignHCenter | Qt::AlignTop, words);
    }

    // Drawn last, to lie over the keys. No focus handler is needed, because QWidget repaints
    // itself when a widget with a focus policy gains or loses the focus.
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colours.color(QPalette::Highlight), 2, Qt::DotLine));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kKeyGap * 2, kKeyGap * 2);
    }
}

}  // namespace tecloria
