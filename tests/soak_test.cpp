// Ten thousand random presses of the three drawing buttons through the real form, with
// counts valid and not. After every press the field is what the rules give, every accepted
// START drew what it should, and memory stays flat.

#include "form_driver.h"
#include "model.h"

#include <QPixmapCache>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>

namespace {

using namespace driver;

// AddressSanitizer holds freed memory in quarantine, so resident memory says nothing there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool memoryIsMeaningful = false;
#else
constexpr bool memoryIsMeaningful = true;
#endif

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

// Types a count into an emptied entry. The entry is emptied with setText, which also drops
// its undo history: Qt's line edit keeps every edit for Ctrl+Z (about 100 bytes an edit, a
// megabyte over this soak), and that is the entry's feature, not the program's memory.
void retype(vcl::TEdit* edit, const QString& text) {
    static_cast<QLineEdit*>(vcl::widgetOf(*edit))->setText("");
    QTest::sendKeyEvent(QTest::Click, vcl::widgetOf(*edit), Qt::Key_unknown, text, Qt::NoModifier);
}

TEST_F(FormTest, TenThousandRandomPressesKeepTheFieldTrueAndMemoryFlat) {
    constexpr int presses = 10000;
    constexpr int warmUp = 1000;
    // Qt 6.8 keeps the scaled icon of every error box in its pixmap cache, up to the cache's
    // limit (10 MiB unless told otherwise): about 9 KiB a box, level from some 15,000 presses
    // on. That cache is Qt's, and it stops growing; made small here, it is full within the
    // warm-up, and whatever grows after it is memory lost.
    const int cacheLimit = QPixmapCache::cacheLimit();
    QPixmapCache::setCacheLimit(256);
    const QString counts[] = {"30", "40", "50", "2",  "3", "5",  "29",         "51",  "1",
                              "6",  "0",  "-3", "45", "4", "35", "2147483647", "abc", ""};
    std::mt19937 choose(20261222);
    model::ModelField expected;
    long residentAfterWarmUp = 0;
    int accepted = 0, boxes = 0;
    const auto started = std::chrono::steady_clock::now();

    for (int press = 0; press < presses; ++press) {
        if (press == warmUp)
            residentAfterWarmUp = residentBytes();
        const QString text = counts[choose() % std::size(counts)];
        bool ok = false;
        const int count = text.toInt(&ok);
        switch (choose() % 3) {
        case 0: {
            retype(Form1->in1, text);
            click(Form1->Button1);
            if (!ok || count < 30 || count > 50) {
                expected.clear();
                break;
            }
            ++accepted;
            for (vcl::Point a : expected.rectangles(count)) {
                ASSERT_EQ(surface().pixel(a.x + 50, a.y + 50), pictures::Black) << press;
                ASSERT_EQ(surface().pixel(a.x + 64, a.y + 59), pictures::Black) << press;
            }
            break;
        }
        case 1: {
            retype(Form1->in2, text);
            click(Form1->Button3);
            if (!ok || count < 2 || count > 5)
                break;
            ++accepted;
            const auto cells = expected.points(count);
            for (std::size_t n = 1; n <= cells.size(); ++n) {
                ASSERT_EQ(Field1.pointX[n], cells[n - 1].x) << press;
                ASSERT_EQ(Field1.pointY[n], cells[n - 1].y) << press;
                ASSERT_EQ(surface().pixel(cells[n - 1].x + 50, cells[n - 1].y + 50),
                          pictures::Black);
            }
            break;
        }
        default:
            click(Form1->Button4);
            break;
        }
        if (errorBox()) {
            ++boxes;
            dismissErrorBox();
        }
        for (int x = 0; x < 500; x += 7)
            for (int y = 0; y < 500; y += 7)
                ASSERT_EQ(Field1.grid[x][y] != 0, expected.taken(x, y)) << press;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const long growth = residentBytes() - residentAfterWarmUp;
    std::printf("soak: %d presses (%d accepted STARTs, %d error boxes) in %.1f s; resident "
                "memory after warm-up grew by %ld KiB%s\n",
                presses, accepted, boxes, seconds, growth / 1024,
                memoryIsMeaningful ? "" : " (not judged under AddressSanitizer)");
    QPixmapCache::setCacheLimit(cacheLimit);
    EXPECT_GT(boxes, 0);
    if (memoryIsMeaningful) {
        EXPECT_LT(growth, 1024 * 1024);
    }
}

} // namespace

SCATTER_FORM_TEST_MAIN
