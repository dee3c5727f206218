/*
 * Builds a window with two entries, two verdict labels and four buttons, and routes the clicks to
 * the field functions. The constructor creates the controls first, then links labels to entries
 * and attaches the handlers. Three of the handlers pass on the same Field1, so what one click
 * leaves there is what the next one receives.
 */
#include "Unit1.h"

// The constructor does not set this, and the drawing handlers reach the canvas through it, so it
// must point to the form before the first such click.
TForm1* Form1 = nullptr;
field::Field Field1;

namespace {

// The window's designed place and outer size.
constexpr int FormLeft = 192;
constexpr int FormTop = 114;
constexpr int FormWidth = 800;
constexpr int FormHeight = 600;

const vcl::TFont formFont{vcl::SansFace, -11, vcl::clWindowText};
const vcl::TFont labelFont{vcl::KaiFace, -16, vcl::clWindowText};

struct Place {
    int left, top, width, height;
};

// Control cannot be deduced from the arguments, so each call names it. The returned pointer comes
// from the form, and nothing here deletes it.
template <class Control>
Control* place(vcl::TForm& form, const char* name, Place at, const char* text, int tabOrder = -1) {
    auto* control = form.CreateControl<Control>();
    control->SetName(name);
    control->SetBounds(at.left, at.top, at.width, at.height);
    control->SetText(text);
    control->SetTabOrder(tabOrder);
    return control;
}

// A label takes its own font before its caption, so that it sizes itself once, in that font.
TLabel* placeLabel(vcl::TForm& form, const char* name, Place at, const char* caption) {
    auto* label = form.CreateControl<TLabel>();
    label->SetName(name);
    label->SetFont(labelFont);
    label->SetBounds(at.left, at.top, at.width, at.height);
    label->SetText(caption);
    return label;
}

} // namespace

TForm1::TForm1() {
    SetText("Form1");
    SetFont(formFont);
    SetColor(vcl::clBtnFace);
    SetBounds(FormLeft, FormTop, FormWidth, FormHeight);

    Label1 = placeLabel(*this, "Label1", {680, 24, 88, 16}, "矩形數30-50");
    in1 = place<TEdit>(*this, "in1", {696, 56, 49, 21}, "", 0);
    Button1 = place<TButton>(*this, "Button1", {680, 112, 75, 25}, "START", 1);
    out1 = placeLabel(*this, "out1", {680, 88, 8, 16}, "");
    // Tab order follows the numbers, not the position: END, at 504, comes before the second START,
    // at 272.
    Button2 = place<TButton>(*this, "Button2", {680, 504, 75, 25}, "END", 2);
    Button3 = place<TButton>(*this, "Button3", {680, 272, 75, 25}, "START", 3);
    in2 = place<TEdit>(*this, "in2", {696, 208, 49, 21}, "", 4);
    Label2 = placeLabel(*this, "Label2", {680, 176, 56, 16}, "點數2-5");
    out2 = placeLabel(*this, "out2", {680, 240, 8, 16}, "");
    Button4 = place<TButton>(*this, "Button4", {680, 384, 75, 25}, "RUN", 5);

    // What assistive tools call the controls: each entry after its caption, each verdict
    // after what it judges (its text is then its description).
    Label1->SetFocusControl(in1);
    Label2->SetFocusControl(in2);
    out1->SetAccessibleName("Rectangle count verdict");
    out2->SetAccessibleName("Point count verdict");

    // The handlers capture this, so they may run only while the form exists.
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
    Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
    Button3->OnClick = [this](TObject* sender) { Button3Click(sender); };
    Button4->OnClick = [this](TObject* sender) { Button4Click(sender); };
}

void TForm1::Button2Click(TObject*) {
    Close();
}

void TForm1::Button1Click(TObject*) {
    field::scatterRectangles(Field1, *this, Form1->GetCanvas(), *in1, *out1);
}

void TForm1::Button3Click(TObject*) {
    field::scatterPoints(Field1, Form1->GetCanvas(), *in2, *out2);
}

void TForm1::Button4Click(TObject*) {
    // Takes no entry or verdict label: its only inputs are Field1 and the canvas.
    field::joinPoints(Field1, Form1->GetCanvas());
}
