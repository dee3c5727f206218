#include "application.h"

#include <cstdio>

namespace vcl {

// The part of the application every backend shares: its forms, and how errors are worded.

std::string TApplication::boxText(const std::string& message) {
    // A message box is no place for a megabyte of text: long messages are cut, never inside a
    // UTF-8 sequence.
    constexpr std::size_t longest = 2000;
    if (message.size() <= longest)
        return message;
    std::size_t cut = longest;
    while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80)
        --cut;
    return message.substr(0, cut) + "…";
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

void TApplication::Dispatch(const std::function<void()>& work) noexcept {
    try {
        std::string message;
        try {
            work();
            return;
        } catch (const Exception& error) {
            message = error.Message();
        } catch (const std::exception& error) {
            message = error.what();
        } catch (...) {
            message = "An unexpected error occurred.";
        }
        showErrorLater(message);
    } catch (...) {
        // Not even the message could be kept; the program still goes on.
        std::fputs("scatter: an error could not be shown\n", stderr);
    }
}

} // namespace vcl
