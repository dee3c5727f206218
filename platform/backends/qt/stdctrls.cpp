// The controls on Qt: a QLabel, a QLineEdit and a QPushButton on the form's window.

#include "conversions.h"
#include "native.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QValidator>

namespace vcl {

namespace {

QLabel* label(QWidget* w) {
    return static_cast<QLabel*>(w);
}
QLineEdit* edit(QWidget* w) {
    return static_cast<QLineEdit*>(w);
}
QPushButton* button(QWidget* w) {
    return static_cast<QPushButton*>(w);
}

QLabel* newLabel(TForm& owner) {
    auto* l = new QLabel(windowOf(owner));
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setContentsMargins(0, 0, 0, 0);
    l->setIndent(0);
    l->setAutoFillBackground(true); // A label paints the form's colour behind its text.
    return l;
}

// A one-line entry never holds a line break: of a text pasted into it, it keeps the layer's
// pastedLine. Qt's paste (a key, the menu, the selection, a drop) comes here as the entry's text
// with the pasted text in it, ending at the cursor; the entry held no line break before, so the
// text up to the cursor has its first one where the pasted text has.
class SingleLine final : public QValidator {
  public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        static const QRegularExpression lineBreaks("[\\r\\n]");
        if (!input.contains(lineBreaks))
            return Acceptable;
        const QString kept = toQString(pastedLine(toUtf8(input.left(pos))));
        input = kept + input.mid(pos).remove(lineBreaks);
        pos = static_cast<int>(kept.size());
        return Acceptable;
    }
};

QLineEdit* newEdit(TForm& owner) {
    auto* e = new QLineEdit(windowOf(owner));
    e->setValidator(new SingleLine(e));
    return e;
}

// Enter presses the focused button as Space does, as on the classic desktop and in GTK.
class PushButton final : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

QPushButton* newButton(TForm& owner) {
    auto* b = new PushButton(windowOf(owner));
    b->setAutoDefault(false);
    return b;
}

std::unique_ptr<TWidgetControl::Native> nativeFor(QWidget* widget) {
    return std::make_unique<TWidgetControl::Native>(TWidgetControl::Native{widget});
}

} // namespace

TWidgetControl::TWidgetControl(std::unique_ptr<Native> native) : native_(std::move(native)) {}

TWidgetControl::~TWidgetControl() = default;

void TWidgetControl::SetBounds(int left, int top, int width, int height) {
    widgetOf(*this)->setGeometry(left, top, width, height);
}

Rect TWidgetControl::GetBounds() const {
    const QRect g = widgetOf(*this)->geometry();
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void TWidgetControl::SetName(std::string_view name) {
    widgetOf(*this)->setObjectName(toQString(name));
}

void TWidgetControl::Refresh() {
    widgetOf(*this)->repaint();
}

void TWidgetControl::SetFocus() {
    widgetOf(*this)->setFocus(Qt::OtherFocusReason);
}

TLabel::TLabel(TForm& owner) : TWidgetControl(nativeFor(newLabel(owner))) {}

std::string TLabel::GetText() const {
    return toUtf8(label(widgetOf(*this))->text());
}

void TLabel::showText(std::string_view text) {
    label(widgetOf(*this))->setText(toQString(text));
}

void TLabel::SetFocusControl(TWidgetControl* control) {
    label(widgetOf(*this))->setBuddy(control ? widgetOf(*control) : nullptr);
}

void TLabel::showAccessible(std::string_view name, std::string_view description) {
    widgetOf(*this)->setAccessibleName(toQString(name));
    widgetOf(*this)->setAccessibleDescription(toQString(description));
}

void TLabel::showFont(const TFont& font) {
    widgetOf(*this)->setFont(toQFont(font));
}

Point TLabel::textExtent(std::string_view text) const {
    const QFontMetrics metrics(widgetOf(*this)->font());
    return {metrics.horizontalAdvance(toQString(text)), metrics.height()};
}

TEdit::TEdit(TForm& owner) : TWidgetControl(nativeFor(newEdit(owner))) {}

std::string TEdit::GetText() const {
    return toUtf8(edit(widgetOf(*this))->text());
}

void TEdit::SetText(std::string_view text) {
    edit(widgetOf(*this))->setText(toQString(text));
}

TButton::TButton(TForm& owner) : TWidgetControl(nativeFor(newButton(owner))), owner_(owner) {
    QObject::connect(button(widgetOf(*this)), &QPushButton::clicked, [this] { Click(); });
}

std::string TButton::GetText() const {
    return toUtf8(button(widgetOf(*this))->text());
}

void TButton::SetText(std::string_view text) {
    button(widgetOf(*this))->setText(toQString(text));
}

} // namespace vcl
