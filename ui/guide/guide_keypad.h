#pragma once

#include <QWidget>

namespace tecloria {

// The key guide's drawn phone keypad, 1 2 3 / 4 5 6 / 7 8 9 / * 0 #, each key with what it does
// in the composer; the key to press now is highlighted, a long press drawn as such. A screen
// reader meets it as a panel named after the key to press.
class GuideKeypad final : public QWidget {
    Q_OBJECT

public:
    explicit GuideKeypad(QWidget* parent = nullptr);

    // The key to press now, 0 for none.
    void setCurrent(char32_t key, bool longPress);
    char32_t currentKey() const { return key_; }
    bool currentIsLongPress() const { return longPress_; }

    // Compact keys: no wider than their words and digits need, with narrower gaps between them,
    // for a guide short of room.
    void setCompact(bool compact);
    bool isCompact() const { return compact_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t key_ = 0;
    bool longPress_ = false;
    bool compact_ = false;
};

}  // namespace tecloria
