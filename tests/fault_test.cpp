// Faults inside the error display itself: when the box cannot even be allocated, the error
// goes to the console and the program runs on.

#include "failing_new.h"
#include "form_driver.h"

namespace {

using namespace driver;

TEST_F(FormTest, AnErrorBoxThatCannotBeMadeGoesToTheConsole) {
    ::testing::internal::CaptureStderr();
    failNextAllocation = true;
    vcl::Application->ShowException(vcl::Exception("short"));
    EXPECT_EQ(errorBox(), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("could not be shown"),
              std::string::npos);
    type(Form1->in1, "30");
    click(Form1->Button1);
    EXPECT_EQ(shown(Form1->out1), "ok");
}

TEST_F(FormTest, AnErrorThatCannotEvenBeQueuedGoesToTheConsole) {
    ::testing::internal::CaptureStderr();
    Form1->Button4->OnClick = [](vcl::TObject*) {
        failNextAllocation = true;
        throw vcl::Exception("short");
    };
    click(Form1->Button4);
    QCoreApplication::processEvents();
    EXPECT_EQ(errorBox(), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("could not be shown"),
              std::string::npos);
    type(Form1->in1, "abc");
    click(Form1->Button1);
    ASSERT_NE(errorBox(), nullptr) << "the error display works again";
}

} // namespace

SCATTER_FORM_TEST_MAIN
