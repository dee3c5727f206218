// Faults inside the error display itself: when the box cannot even be allocated, the error
// goes to the console and the program runs on.

#include "form_driver.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Armed, the next allocation through operator new fails, as it does when memory runs out.
std::atomic<bool> failNextAllocation = false;

} // namespace

// Every plain form of new and delete goes through malloc and free here, so that they stay
// paired (AddressSanitizer checks that they do).
void* operator new(std::size_t size) {
    if (failNextAllocation.exchange(false))
        throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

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
