// The rules of the layer's form and controls, on whichever window system the build has: the
// same test for every backend, since the rules are written once.

#include "platform/application.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vcl {

void PrintTo(const Rect& r, std::ostream* out) {
    *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

} // namespace vcl

namespace {

using vcl::Rect;

class LayerTest : public ::testing::Test {
  protected:
    vcl::TForm form;
};

TEST_F(LayerTest, AnEmptyLabelKeepsItsDesignedBoxAndAnyOtherFitsItsText) {
    vcl::TLabel* label = form.CreateControl<vcl::TLabel>();
    const Rect designed{10, 20, 10 + 200, 20 + 40};
    label->SetBounds(10, 20, 200, 40);
    EXPECT_EQ(label->GetBounds(), designed) << "empty, before any text";

    label->SetText("ok");
    const Rect shortText = label->GetBounds();
    label->SetText("ok ok ok");
    const Rect longText = label->GetBounds();
    for (const Rect& fitted : {shortText, longText}) {
        EXPECT_EQ(fitted.left, designed.left);
        EXPECT_EQ(fitted.top, designed.top);
        EXPECT_GT(fitted.width(), 0);
        EXPECT_GT(fitted.height(), 0);
        EXPECT_NE(fitted, designed) << "a text of its own sets the size";
    }
    EXPECT_GT(longText.width(), 2 * shortText.width()) << "a longer text, a wider label";
    EXPECT_EQ(longText.height(), shortText.height());

    label->SetFont(vcl::TFont(vcl::SansFace, -33, vcl::clWindowText));
    const Rect largerFont = label->GetBounds();
    EXPECT_GT(largerFont.height(), 2 * longText.height()) << "a larger font, a taller label";
    EXPECT_GT(largerFont.width(), 2 * longText.width());

    label->SetBounds(30, 40, 5, 5);
    EXPECT_EQ(label->GetBounds(), (Rect{30, 40, 30 + largerFont.width(), 40 + largerFont.height()}))
        << "a new box moves the label, and the text still sets its size";

    label->SetText("");
    EXPECT_EQ(label->GetBounds(), (Rect{30, 40, 35, 45})) << "emptied, the designed box again";
}

// A label that shows a result has a name of its own and describes itself with its current
// text; a caption has no description.
TEST_F(LayerTest, ALabelWithANameOfItsOwnIsDescribedByItsCurrentText) {
    vcl::TLabel* caption = form.CreateControl<vcl::TLabel>();
    caption->SetText("Rows");
    vcl::TLabel* result = form.CreateControl<vcl::TLabel>();
    result->SetText("before the name");
    result->SetAccessibleName("Verdict");
    EXPECT_EQ(result->GetAccessibleDescription(), "before the name") << "named after its text";
    for (const char* text : {"12", "", "錯誤"}) {
        result->SetText(text);
        EXPECT_EQ(result->GetAccessibleDescription(), text);
    }
    caption->SetText("Columns");
    EXPECT_EQ(caption->GetAccessibleDescription(), "") << "a caption";
}

TEST_F(LayerTest, AClickRunsOnClickAsTheWorkOfAnEventOfItsForm) {
    std::vector<std::string> seen;
    form.dispatcher = [&seen](const std::function<void()>& work) {
        seen.push_back("dispatched");
        try {
            work();
        } catch (const std::exception& error) {
            seen.push_back(std::string("caught ") + error.what());
        }
    };
    vcl::TButton* button = form.CreateControl<vcl::TButton>();
    button->Click();
    EXPECT_EQ(seen, (std::vector<std::string>{"dispatched"})) << "without OnClick, nothing else";

    seen.clear();
    vcl::TObject* sender = nullptr;
    button->OnClick = [&](vcl::TObject* from) {
        sender = from;
        seen.push_back("clicked");
        throw std::runtime_error("from the handler");
    };
    button->Click();
    EXPECT_EQ(sender, button);
    EXPECT_EQ(seen, (std::vector<std::string>{"dispatched", "clicked", "caught from the handler"}));
}

// A form nobody owns still runs its presses, and an error that escapes one goes no further.
TEST_F(LayerTest, AFormNobodyOwnsRunsAPressAndKeepsItsErrorFromTheLoop) {
    vcl::TButton* button = form.CreateControl<vcl::TButton>();
    int runs = 0;
    button->OnClick = [&runs](vcl::TObject*) {
        ++runs;
        throw std::runtime_error("from the handler");
    };
    EXPECT_NO_THROW(button->Click());
    EXPECT_EQ(runs, 1);
}

TEST_F(LayerTest, TheFocusComesBackToTheControlThatHadItWhenTheFormLostIt) {
    vcl::TEdit* notInTabOrder = form.CreateControl<vcl::TEdit>();
    vcl::TEdit* second = form.CreateControl<vcl::TEdit>();
    second->SetTabOrder(1);
    vcl::TButton* first = form.CreateControl<vcl::TButton>();
    first->SetTabOrder(0);
    vcl::TForm other;
    vcl::TEdit* elsewhere = other.CreateControl<vcl::TEdit>();

    EXPECT_EQ(form.FocusOnReturn(), nullptr) << "before it is shown";
    form.Show();
    EXPECT_EQ(form.FocusOnReturn(), first) << "at first, the first in tab order";
    form.FocusLeaving(second);
    EXPECT_EQ(form.FocusOnReturn(), second);
    form.FocusLeaving(notInTabOrder);
    EXPECT_EQ(form.FocusOnReturn(), notInTabOrder) << "any control of the form";
    form.FocusLeaving(nullptr);
    form.FocusLeaving(elsewhere);
    EXPECT_EQ(form.FocusOnReturn(), notInTabOrder) << "no control of its own: the last one stays";
}

// The hold an error box keeps on the presses goes with the box's end, whether the backend
// calls it or only lets go of it: a box taken down by any path gives the form back, once.
TEST(BoxClosed, GivesThePressesBackOnceCalledOrOnceItsLastCopyGoes) {
    int holds = 0;
    {
        const vcl::BoxClosed closed(holds);
        EXPECT_EQ(holds, 1);
        {
            const vcl::BoxClosed withTheBox = closed; // As a backend keeps it.
            EXPECT_EQ(holds, 1) << "a copy is the same hold";
        }
        EXPECT_EQ(holds, 1) << "gone while a copy is left";
    }
    EXPECT_EQ(holds, 0) << "never called, and its last copy gone";
    {
        const vcl::BoxClosed first(holds);
        const vcl::BoxClosed second(holds);
        EXPECT_EQ(holds, 2) << "two boxes on their way";
        const vcl::BoxClosed firstKept = first;
        first();
        firstKept();
        EXPECT_EQ(holds, 1) << "called by two of its copies, the first gave back one hold";
    }
    EXPECT_EQ(holds, 0) << "the called one gave nothing back again as it went";
}

// By the time the application goes the process is ending: the forms Run did not take down are
// left to the system, whose own globals may be gone already.
struct Counted final : vcl::TForm {
    ~Counted() override { ++gone; }
    static inline int gone = 0;
};

TEST(Application, LeavesTheFormsRunDidNotTakeDownToTheSystem) {
    Counted* form = nullptr;
    {
        vcl::TApplication application;
        application.CreateForm(form);
    }
    EXPECT_EQ(Counted::gone, 0) << "the form was destroyed with the application";
    delete form; // The test's own process goes on.
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    vcl::Application->Initialize();
    return RUN_ALL_TESTS();
}
