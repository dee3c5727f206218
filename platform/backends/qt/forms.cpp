// The form on Qt: a top-level widget that shows the rasterizer's surface.

#include "conversions.h"
#include "native.h"

#include <QCloseEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>

namespace vcl {

// The form's top-level window: it paints the surface, and tells the form of a resize and a
// close.
class FormWindow final : public QWidget {
  public:
    explicit FormWindow(TForm& form);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    TForm& form_;
};

FormWindow::FormWindow(TForm& form) : form_(form) {
    // Every pixel comes from the surface, so Qt need not clear the window first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FormWindow::paintEvent(QPaintEvent* event) {
    // Copy only the parts that changed: the two legs of a long L-line need two thin strips,
    // not the rectangle around them. Each part is copied clipped to itself alone: under the
    // region's own clip, which leaves out the controls, Qt copies row by row on a pool of
    // threads it starts for the purpose, and the first paint takes longer for it.
    QPainter painter(this);
    const QImage image = NativeAccess::impl(form_).image();
    for (const QRect& part : event->region()) {
        const QRect drawn = part & image.rect();
        if (!drawn.isEmpty()) {
            painter.setClipRect(drawn);
            painter.drawImage(drawn, image, drawn);
        }
    }
    // Past the surface lies the form's colour.
    painter.setClipping(false);
    for (const QRect& part : event->region() - image.rect())
        painter.fillRect(part, toQColor(NativeAccess::impl(form_).colour));
}

void FormWindow::resizeEvent(QResizeEvent* event) {
    // The first comes as the window is shown, at the size the surface was erased to already.
    if (!event->oldSize().isValid())
        return;
    form_.Dispatch([this] { NativeAccess::impl(form_).erase(); });
}

void FormWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (form_.OnClosed)
        form_.OnClosed(form_);
}

TForm::Impl::Impl(TForm& form) : window(new FormWindow(form)) {}

void TForm::Impl::erase() {
    const Rgb fill = colorToRgb(colour);
    const int width = std::min(window->width(), designedWidth);
    const int height = std::min(window->height(), designedHeight);
    if (surface.width() == width && surface.height() == height)
        surface.fill(fill);
    else
        surface.reset(width, height, fill);
}

QImage TForm::Impl::image() const {
    return QImage(reinterpret_cast<const uchar*>(surface.data()), surface.width(), surface.height(),
                  surface.bytesPerLine(), QImage::Format_RGB32);
}

TForm::TForm() : impl_(std::make_unique<Impl>(*this)) {
    impl_->canvas.onChanged = [this](Rect area) {
        impl_->window->update(area.left, area.top, area.width(), area.height());
    };
    SetFont(TFont{});
}

TForm::~TForm() {
    controls_.clear();
    delete impl_->window;
}

TCanvas& TForm::GetCanvas() {
    return impl_->canvas;
}

QWidget* windowOf(const TForm& form) {
    return NativeAccess::impl(form).window;
}

const Surface& surfaceOf(const TForm& form) {
    return NativeAccess::impl(form).surface;
}

void TForm::Close() {
    impl_->window->close();
}

std::string TForm::GetText() const {
    return toUtf8(impl_->window->windowTitle());
}

void TForm::SetText(std::string_view text) {
    impl_->window->setWindowTitle(toQString(text));
}

void TForm::Refresh() {
    impl_->erase();
    // One paint of the whole window, once the press is over: anything sooner would only show
    // the empty field for a moment before the new drawing, which goes to the surface first.
    impl_->window->update();
}

void TForm::SetBounds(int left, int top, int width, int height) {
    const Point client = clientSizeFor(width, height);
    impl_->designedWidth = client.x;
    impl_->designedHeight = client.y;
    impl_->window->move(left, top);
    impl_->window->resize(client.x, client.y);
    impl_->erase();
}

void TForm::SetColor(TColor colour) {
    impl_->colour = colour;
    QPalette palette = impl_->window->palette();
    palette.setColor(QPalette::Window, toQColor(colour));
    impl_->window->setPalette(palette);
}

void TForm::SetFont(const TFont& font) {
    impl_->window->setFont(toQFont(font));
    impl_->canvas.GetFont() = font;
}

// Qt repaints what the canvas changed by itself.
void TForm::eventDone() {}

// Qt's window keeps the control that had the focus when it was deactivated, and gives it back
// itself when it is active again.
void TForm::showWindow(const std::vector<TWidgetControl*>& tabOrder) {
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(widgetOf(*tabOrder[i - 1]), widgetOf(*tabOrder[i]));
    impl_->window->show();
}

} // namespace vcl
