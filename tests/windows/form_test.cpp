// The real form on the system's own windows and controls, as the program makes it, under a
// running window system (Wine on a private X server in the tests).

#include "layout.h"
#include "platform/application.h"
#include "platform/backends/win32/conversions.h"
#include "platform/backends/win32/native.h"
#include "ui/Unit1.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <functional>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

void pumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring textOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

LOGFONTW fontOf(HWND window) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

// Measures and inspects text in the font a control shows.
class FontProbe {
  public:
    explicit FontProbe(HWND window)
        : window_(window), dc_(GetDC(window)),
          previous_(
              SelectObject(dc_, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)))) {}
    ~FontProbe() {
        SelectObject(dc_, previous_);
        ReleaseDC(window_, dc_);
    }
    FontProbe(const FontProbe&) = delete;
    FontProbe& operator=(const FontProbe&) = delete;

    SIZE extent(const std::wstring& text) const {
        SIZE size{};
        GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
        return size;
    }
    // The characters the font has no glyph for, which would show as boxes.
    std::wstring missing(const std::wstring& text) const {
        std::vector<WORD> glyphs(text.size());
        GetGlyphIndicesW(dc_, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                         GGI_MARK_NONEXISTING_GLYPHS);
        std::wstring absent;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (glyphs[i] == 0xFFFF)
                absent += text[i];
        return absent;
    }

  private:
    HWND window_;
    HDC dc_;
    HGDIOBJ previous_;
};

class FormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vcl::Application->CreateForm(Form1);
        Form1->Show();
        pumpMessages();
    }
    void TearDown() override {
        vcl::Application->ReleaseForms();
        pumpMessages();
    }

    static HWND form() { return vcl::windowOf(*Form1); }
    static void press(vcl::TButton* button) {
        SendMessageW(vcl::windowOf(*button), BM_CLICK, 0, 0);
        pumpMessages();
    }
    static COLORREF pixel(int x, int y) {
        const HDC dc = GetDC(form());
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(form(), dc);
        return colour;
    }
};

TEST_F(FormTest, IsTheLayoutsResizableWindowInTheButtonFaceColour) {
    RECT frame;
    GetWindowRect(form(), &frame);
    EXPECT_EQ(frame.left, 192);
    EXPECT_EQ(frame.top, 114);
    EXPECT_EQ(frame.right - frame.left, 800) << "the layout's outer size, frame included";
    EXPECT_EQ(frame.bottom - frame.top, 600);
    EXPECT_EQ(textOf(form()), L"Form1");
    const auto style = GetWindowLongPtrW(form(), GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME) << "resizable";
    EXPECT_TRUE(style & WS_CLIPCHILDREN) << "the canvas draws around the controls";
    // A main window's frame: the icon in its caption, on the task bar, not kept above others.
    EXPECT_EQ(GetWindowLongPtrW(form(), GWL_EXSTYLE) &
                  (WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE),
              0)
        << "the extended style of a dialog, a tool window, or one kept on top";
    EXPECT_EQ(pixel(10, 10), GetSysColor(COLOR_BTNFACE));
}

// The form's controls by the names the layout gives them.
vcl::TWidgetControl* controlNamed(std::string_view name) {
    const std::map<std::string_view, vcl::TWidgetControl*> controls = {
        {"Label1", Form1->Label1},   {"in1", Form1->in1},         {"out1", Form1->out1},
        {"Button1", Form1->Button1}, {"Label2", Form1->Label2},   {"in2", Form1->in2},
        {"out2", Form1->out2},       {"Button3", Form1->Button3}, {"Button4", Form1->Button4},
        {"Button2", Form1->Button2},
    };
    return controls.at(name);
}

const wchar_t* windowClassOf(layout::Kind kind) {
    switch (kind) {
    case layout::Kind::Edit:
        return L"Edit";
    case layout::Kind::Button:
        return L"Button";
    case layout::Kind::Label:
    case layout::Kind::Verdict:
        break;
    }
    return L"Static";
}

TEST_F(FormTest, ControlsAreTheSystemsOwnWhereTheLayoutPutsThem) {
    for (const layout::Control& row : layout::controls) {
        SCOPED_TRACE(row.name);
        vcl::TWidgetControl* control = controlNamed(row.name);
        const HWND window = vcl::windowOf(*control);
        EXPECT_EQ(GetParent(window), form());
        EXPECT_EQ(_wcsicmp(classOf(window).c_str(), windowClassOf(row.kind)), 0)
            << "a " << row.name;
        EXPECT_EQ(textOf(window), vcl::toUtf16(row.text));
        const vcl::Rect bounds = control->GetBounds();
        EXPECT_EQ(bounds.left, row.left);
        EXPECT_EQ(bounds.top, row.top);
        // A label with a caption is sized to it, in its own font (checked below).
        if (!row.isLabel() || row.text.empty()) {
            EXPECT_EQ(bounds.width(), row.width);
            EXPECT_EQ(bounds.height(), row.height);
        }
    }
}

TEST_F(FormTest, CaptionsAreInTheirOwnKaiFontSizedToTheirTextWithEveryGlyph) {
    for (vcl::TLabel* label : {Form1->Label1, Form1->Label2, Form1->out1}) {
        const HWND window = vcl::windowOf(*label);
        label->SetText(label->GetText().empty() ? "錯誤" : label->GetText());
        SCOPED_TRACE(label->GetText());
        const FontProbe font(window);
        const std::wstring text = textOf(window);
        EXPECT_EQ(fontOf(window).lfHeight, -16);
        EXPECT_EQ(font.missing(text), L"") << "shown as boxes";
        const SIZE extent = font.extent(text);
        const vcl::Rect bounds = label->GetBounds();
        EXPECT_EQ(bounds.width(), extent.cx);
        EXPECT_EQ(bounds.height(), extent.cy);
    }
}

TEST_F(FormTest, EntriesAndButtonsAreInMsSansSerif) {
    for (vcl::TWidgetControl* control : std::initializer_list<vcl::TWidgetControl*>{
             Form1->in1, Form1->in2, Form1->Button1, Form1->Button2, Form1->Button3,
             Form1->Button4}) {
        const LOGFONTW font = fontOf(vcl::windowOf(*control));
        EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");
        EXPECT_EQ(font.lfHeight, -11);
    }
}

TEST_F(FormTest, TheFocusStartsInTheRectangleCountAndTabWalksTheLayoutsOrder) {
    std::map<int, HWND> byTabOrder;
    for (const layout::Control& row : layout::controls)
        if (row.tabOrder >= 0)
            byTabOrder[row.tabOrder] = vcl::windowOf(*controlNamed(row.name));
    std::vector<HWND> order;
    for (const auto& [tabOrder, window] : byTabOrder)
        order.push_back(window);
    EXPECT_EQ(GetFocus(), order.front());
    HWND at = order.front();
    for (std::size_t i = 1; i <= order.size(); ++i) {
        at = GetNextDlgTabItem(form(), at, FALSE);
        EXPECT_EQ(at, order[i % order.size()]) << "step " << i;
    }
}

// Sends a message to the form's window as the system does, and lets what it starts run.
void sendToForm(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    SendMessageW(vcl::windowOf(*Form1), message, wParam, lParam);
    pumpMessages();
}

// The form deactivated while `had` holds the focus, then its own window holding the focus, as
// a window manager can leave it when it gives the window back. `had` is disabled meanwhile, so
// that the form's window, given the focus, cannot hand it straight back.
void leaveTheFocusOnTheForm(HWND had) {
    SetFocus(had);
    sendToForm(WM_ACTIVATE, WA_INACTIVE);
    EnableWindow(had, FALSE);
    SetFocus(vcl::windowOf(*Form1));
    EnableWindow(had, TRUE);
    EXPECT_EQ(GetFocus(), vcl::windowOf(*Form1)) << "the form's own window did not take the focus";
}

struct FocusRoute {
    const char* name;
    vcl::TWidgetControl* had;       // The control with the focus when the form lost it.
    std::function<void(HWND)> away; // How the form loses the focus, given `had`'s window.
    std::function<void()> back;     // How it comes back to the form.
};

// Every way the focus leaves the form and comes back to it ends with the focus on the control
// that had it, never on the form's own window, where no key would reach a control.
TEST_F(FormTest, TheFocusComesBackToTheControlThatHadItAlongEveryRoute) {
    const std::map<HWND, std::string> names = {
        {nullptr, "no window"},
        {form(), "the form's own window"},
        {vcl::windowOf(*Form1->in1), "in1"},
        {vcl::windowOf(*Form1->in2), "in2"},
        {vcl::windowOf(*Form1->Button1), "Button1"},
        {vcl::windowOf(*Form1->Button2), "Button2"},
        {vcl::windowOf(*Form1->Button3), "Button3"},
        {vcl::windowOf(*Form1->Button4), "Button4"},
    };
    const auto holder = [&names] {
        const auto found = names.find(GetFocus());
        return found == names.end() ? "a window of class " + vcl::toUtf8(classOf(GetFocus()))
                                    : found->second;
    };
    const auto minimise = [](HWND had) {
        SetFocus(had);
        sendToForm(WM_SYSCOMMAND, SC_MINIMIZE);
    };
    const auto deactivate = [](HWND had) {
        SetFocus(had);
        sendToForm(WM_ACTIVATE, WA_INACTIVE);
    };
    RECT client;
    GetClientRect(form(), &client);
    RECT frame;
    GetWindowRect(form(), &frame);
    const FocusRoute routes[] = {
        {"deactivated, then activated", Form1->Button3, leaveTheFocusOnTheForm,
         [] { sendToForm(WM_ACTIVATE, WA_ACTIVE); }},
        {"deactivated, then activated by a click", Form1->in2, leaveTheFocusOnTheForm,
         [] { sendToForm(WM_ACTIVATE, WA_CLICKACTIVE); }},
        {"minimised, then restored", Form1->Button4, minimise,
         [] { sendToForm(WM_SYSCOMMAND, SC_RESTORE); }},
        {"resized, with the form holding the focus", Form1->Button1, leaveTheFocusOnTheForm,
         [&] { sendToForm(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom)); }},
        {"a click on the field, with the form holding the focus", Form1->in2,
         leaveTheFocusOnTheForm,
         [] {
             sendToForm(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
             sendToForm(WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
         }},
        // On a part of the frame that starts none of the system's loops to move or size the
        // window, which would wait for a button to come up.
        {"a click on the frame, with the form holding the focus", Form1->Button2,
         leaveTheFocusOnTheForm,
         [&] { sendToForm(WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(frame.left, frame.top + 100)); }},
        {"the form's own window given the focus", Form1->Button3, deactivate,
         [] {
             SetFocus(vcl::windowOf(*Form1));
             pumpMessages();
         }},
    };
    for (const FocusRoute& route : routes) {
        SCOPED_TRACE(route.name);
        const HWND had = vcl::windowOf(*route.had);
        route.away(had);
        route.back();
        EXPECT_EQ(holder(), names.at(had));
        ASSERT_FALSE(IsIconic(form())) << "the form stayed minimised";
    }
}

TEST_F(FormTest, RefreshErasesTheDrawingAtOnceAndLeavesNothingToPaintLater) {
    Form1->GetCanvas().GetBrush().SetColor(vcl::clBlack);
    Form1->GetCanvas().Rectangle(100, 100, 120, 110);
    ASSERT_EQ(pixel(110, 105), RGB(0, 0, 0));
    Form1->Refresh();
    EXPECT_EQ(pixel(110, 105), GetSysColor(COLOR_BTNFACE));
    EXPECT_FALSE(GetUpdateRect(form(), nullptr, FALSE)) << "a paint is still to come";
}

// The GDI objects the process holds, by type. Wine's handle table answers a handle's bare index
// (its low 16 bits) for any live object, so every index is asked; Windows does not, and there
// the process's total from GetGuiResources (a stub under Wine) stands in.
std::map<std::string, int> liveGdiObjects() {
    static const std::map<DWORD, std::string> names = {
        {OBJ_PEN, "pens"},         {OBJ_BRUSH, "brushes"}, {OBJ_DC, "DCs"},
        {OBJ_MEMDC, "memory DCs"}, {OBJ_FONT, "fonts"},    {OBJ_BITMAP, "bitmaps"},
        {OBJ_REGION, "regions"}};
    std::map<std::string, int> live;
    for (UINT_PTR index = 1; index < 0x10000; ++index)
        if (const DWORD type = GetObjectType(reinterpret_cast<HGDIOBJ>(index)))
            ++live[names.count(type) ? names.at(type) : "objects of type " + std::to_string(type)];
    if (live.empty())
        live["GDI objects"] = static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
    return live;
}

// "DCs 5 -> 105, ..." for each kind of object held more of after than before; "" for none.
std::string grown(const std::map<std::string, int>& before,
                  const std::map<std::string, int>& after) {
    std::string grew;
    for (const auto& [kind, count] : after) {
        const int was = before.count(kind) ? before.at(kind) : 0;
        if (count > was)
            grew += (grew.empty() ? "" : ", ") + kind + " " + std::to_string(was) + " -> " +
                    std::to_string(count);
    }
    return grew;
}

// A long session on the form's own canvas, which fetches the window's DC for every call: the
// presses, and the brush's colour and style and the font's size changing between calls, as
// other drawing would change them. Once the canvas has made its objects, the session leaves
// no DC and no pen, brush or font more behind.
TEST_F(FormTest, ALongSessionOfDrawingHoldsNoMoreGdiObjects) {
    vcl::TCanvas& canvas = Form1->GetCanvas();
    auto session = [&] {
        for (int round = 0; round < 10; ++round) {
            SetWindowTextW(vcl::windowOf(*Form1->in1), L"40");
            press(Form1->Button1);
            SetWindowTextW(vcl::windowOf(*Form1->in2), L"5");
            press(Form1->Button3);
            press(Form1->Button4);
            for (const vcl::TColor colour : {vcl::clWhite, vcl::clBlack, vcl::clBtnFace}) {
                canvas.GetBrush().SetColor(colour);
                canvas.GetFont().SetSize(colour == vcl::clBlack ? 8 : 10);
                canvas.Rectangle(20, 20, 60, 40);
                canvas.Ellipse(70, 20, 80, 30);
                canvas.FloodFill(75, 25, vcl::clBlack, vcl::fsBorder);
                canvas.TextOut(20, 50, "12345");
                canvas.GetBrush().SetStyle(vcl::bsClear);
                canvas.TextOut(20, 70, "12345");
                canvas.MoveTo(20, 90);
                canvas.LineTo(90, 90);
            }
        }
    };
    session(); // The canvas makes its pen, brush and font; the system fills its DC cache.
    const auto before = liveGdiObjects();
    session();
    EXPECT_EQ(grown(before, liveGdiObjects()), "") << "the session left these behind";
}

// What the message box showed, and over which window, when it came up.
struct ShownBox {
    HWND owner = nullptr;
    std::wstring title;
    std::wstring text;
    // The characters of the text that the box's font has no glyph for, drawn as boxes.
    std::wstring missing;
};
ShownBox shownBox;

// Reads the error box once it is up, and presses its OK.
void CALLBACK closeErrorBox(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND box = FindWindowW(L"#32770", nullptr);
    if (!box || !IsWindowVisible(box))
        return;
    KillTimer(nullptr, timer);
    shownBox = {GetWindow(box, GW_OWNER), textOf(box), {}, {}};
    wchar_t text[4096] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 4096); // The box's message.
    shownBox.text = text;
    shownBox.missing = FontProbe(GetDlgItem(box, 0xFFFF)).missing(text);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

struct Escaping {
    const char* name;
    std::function<void()> handler;
    std::wstring shown;
};

TEST_F(FormTest, AfterTheErrorBoxTheFocusIsBackOnTheButtonThatWasPressed) {
    struct Start {
        vcl::TEdit* count;
        vcl::TButton* start;
    };
    for (const Start& row :
         {Start{Form1->in1, Form1->Button1}, Start{Form1->in2, Form1->Button3}}) {
        SetWindowTextW(vcl::windowOf(*row.count), L"abc");
        shownBox = {};
        SetTimer(nullptr, 0, 50, closeErrorBox);
        ::testing::internal::CaptureStderr();
        press(row.start);
        // The console is for a box that could not be shown.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        ASSERT_EQ(shownBox.text, L"'abc' is not a valid integer value.");
        EXPECT_EQ(shownBox.missing, L"") << "drawn as boxes";
        EXPECT_EQ(GetFocus(), vcl::windowOf(*row.start))
            << "the focus is not back on the START that was pressed, but on the window of class "
            << (GetFocus() ? vcl::toUtf8(classOf(GetFocus())) : "none");
    }
}

// How many error boxes came up while its timer ran: each one is closed as soon as it is seen.
int boxesSeen = 0;
void CALLBACK countAndCloseErrorBoxes(HWND, UINT, UINT_PTR, DWORD) {
    const HWND box = FindWindowW(L"#32770", nullptr);
    if (!box || !IsWindowVisible(box) || GetPropW(box, L"seen"))
        return;
    SetPropW(box, L"seen", box);
    ++boxesSeen;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// Space pressed on START five times before the first press has run: the presses queued behind
// the failing one reach the button inside the box's own loop, and are dropped there.
TEST_F(FormTest, QueuedPressesGiveOneErrorBox) {
    int presses = 0;
    Form1->Button1->OnClick = [&](vcl::TObject* sender) {
        ++presses;
        Form1->Button1Click(sender);
    };
    SetWindowTextW(vcl::windowOf(*Form1->in1), L"abc");
    const HWND start = vcl::windowOf(*Form1->Button1);
    SetFocus(start);
    for (int i = 0; i < 5; ++i) {
        PostMessageW(start, WM_KEYDOWN, VK_SPACE, 0x00390001);
        PostMessageW(start, WM_KEYUP, VK_SPACE, 0xC0390001);
    }
    boxesSeen = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, countAndCloseErrorBoxes);
    pumpMessages();
    KillTimer(nullptr, timer);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(boxesSeen, 1);
    // Once the box is closed, START takes presses again.
    SetWindowTextW(vcl::windowOf(*Form1->in1), L"30");
    press(Form1->Button1);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(Form1->out1->GetText(), "ok");
}

// A paste keeps what comes before its first line break, a CR or an LF, in place of the selection.
TEST_F(FormTest, APastedTextKeepsWhatComesBeforeItsFirstLineBreak) {
    struct Paste {
        const wchar_t* before;
        int cursor;
        const wchar_t* pasted;
        const wchar_t* kept;
        int cursorAfter; // just after what the paste kept
    };
    const Paste pastes[] = {
        {L"", 0, L"4\n0", L"4", 1},        {L"", 0, L"40\n", L"40", 2},
        {L"", 0, L"\n40", L"", 0},         {L"", 0, L"4\r\n0\n", L"4", 1},
        {L"12", 1, L"3\n4\n5", L"132", 2}, {L"", 0, L"40\r", L"40", 2},
        {L"", 0, L"4\r0", L"4", 1},
    };
    const HWND entry = vcl::windowOf(*Form1->in1);
    for (const Paste& p : pastes) {
        SetWindowTextW(entry, p.before);
        SendMessageW(entry, EM_SETSEL, p.cursor, p.cursor);
        const std::size_t bytes = (std::wcslen(p.pasted) + 1) * sizeof(wchar_t);
        const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
        std::memcpy(GlobalLock(data), p.pasted, bytes);
        GlobalUnlock(data);
        ASSERT_TRUE(OpenClipboard(form()));
        EmptyClipboard();
        SetClipboardData(CF_UNICODETEXT, data);
        CloseClipboard();
        SendMessageW(entry, WM_PASTE, 0, 0);
        EXPECT_EQ(textOf(entry), p.kept) << vcl::toUtf8(p.pasted);
        DWORD start = 0;
        SendMessageW(entry, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        EXPECT_EQ(start, static_cast<DWORD>(p.cursorAfter)) << vcl::toUtf8(p.pasted);
        // The clipboard's text is left as the paste found it: not locked.
        ASSERT_TRUE(OpenClipboard(form()));
        EXPECT_EQ(GlobalFlags(GetClipboardData(CF_UNICODETEXT)) & GMEM_LOCKCOUNT, 0u);
        CloseClipboard();
    }
}

// U+202E in an entry turns what follows it around: the box is given the entry's characters as
// they were typed and no mark (Wine draws the isolates as missing glyphs, and the other marks
// out of place), so nothing of the entry turns the message around.
TEST_F(FormTest, TheErrorBoxGivesTheQuotedEntryWithoutItsMarks) {
    SetWindowTextW(vcl::windowOf(*Form1->in1), L"\u202E04");
    shownBox = {};
    SetTimer(nullptr, 0, 50, closeErrorBox);
    press(Form1->Button1);
    EXPECT_EQ(shownBox.text, L"'04' is not a valid integer value.");
    EXPECT_EQ(shownBox.missing, L"") << "drawn as boxes";
}

TEST_F(FormTest, AnErrorEscapingAPressIsShownOverTheFormAndTheProgramRunsOn) {
    const std::string longMessage(3000, 'x');
    const Escaping cases[] = {
        {"not a number", [] { Form1->Button1Click(Form1->Button1); },
         L"'abc' is not a valid integer value."},
        {"out of memory", [] { throw std::bad_alloc(); }, vcl::toUtf16(std::bad_alloc().what())},
        {"anything", [] { throw 42; }, L"An unexpected error occurred."},
        {"long", [&] { throw vcl::Exception(longMessage); }, std::wstring(2000, L'x') + L"…"},
    };
    SetWindowTextW(vcl::windowOf(*Form1->in1), L"abc");
    for (const Escaping& row : cases) {
        SCOPED_TRACE(row.name);
        Form1->Button4->OnClick = [&row](vcl::TObject*) { row.handler(); };
        shownBox = {};
        SetTimer(nullptr, 0, 50, closeErrorBox);
        press(Form1->Button4);
        EXPECT_EQ(shownBox.owner, form());
        EXPECT_EQ(shownBox.title, L"scatter");
        EXPECT_EQ(shownBox.text, row.shown);
        EXPECT_TRUE(IsWindowEnabled(form())) << "the form answers again";
    }
    SetWindowTextW(vcl::windowOf(*Form1->in1), L"30");
    press(Form1->Button1);
    EXPECT_EQ(Form1->out1->GetText(), "ok");
}

bool runTimedOut = false;

TEST_F(FormTest, AFormWindowDestroyedAnyOtherWayEndsTheProgram) {
    // The system's own way, as a window destroyed from outside the program's code.
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR timer, DWORD) {
        KillTimer(nullptr, timer);
        DestroyWindow(vcl::windowOf(*Form1));
    });
    runTimedOut = false;
    const UINT_PTR guard = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR timer, DWORD) {
        KillTimer(nullptr, timer);
        runTimedOut = true;
        PostQuitMessage(0);
    });
    vcl::Application->Run();
    KillTimer(nullptr, guard);
    EXPECT_FALSE(runTimedOut) << "the program ran on for 5 s without its window";
}

} // namespace
