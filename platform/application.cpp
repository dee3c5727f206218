#include "application.h"

#include <cstdio>

namespace vcl {

// The part of the application every backend shares: its forms, and how errors are worded.

namespace {

// What the user is told of the exception being handled.
std::string currentExceptionMessage() {
    try {
        throw;
    } catch (const Exception& error) {
        return error.Message();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "An unexpected error occurred.";
    }
}

} // namespace

std::string TApplication::boxText(const std::string& message) {
    // A message box is no place for a megabyte of text.
    constexpr std::size_t longest = 2000; // characters
    return shortened(message, longest);
}

void TApplication::adoptForm(std::unique_ptr<TForm> form) {
    form->OnClosed = [this](TForm& closed) { FormClosed(closed); };
    form->dispatcher = [this](const std::function<void()>& work) { Dispatch(work); };
    forms_.push_back(std::move(form));
}

TForm* TApplication::GetMainForm() const {
    return forms_.empty() ? nullptr : forms_.front().get();
}

void TApplication::ReleaseForms() {
    forms_.clear();
}

void TApplication::ShowException(const Exception& error) noexcept {
    showError(error.Message(), true);
}

void TApplication::ShowCurrentException() noexcept {
    std::string message;
    try {
        message = currentExceptionMessage();
    } catch (...) {
        std::fputs("scatter: an error could not be shown\n", stderr);
        return;
    }
    showError(message, true);
}

void TApplication::Dispatch(const std::function<void()>& work) noexcept {
    try {
        try {
            work();
        } catch (...) {
            showErrorLater(currentExceptionMessage());
        }
    } catch (...) {
        // Not even the message could be kept; the program still goes on.
        std::fputs("scatter: an error could not be shown\n", stderr);
    }
}

} // namespace vcl
