// The window's Refresh on a directory, from the click to the filled result lists, timed inside the
// process: the rescan, both loads, the walk, the lists handed to their views and the events that follow
// (a repaint of the window). Run with QT_QPA_PLATFORM=offscreen where there is no display.
//   quorvale_refresh_bench DIR [RUNS]   prints the first Refresh's time and the median of RUNS (default 7)
// The comparison language is German (LC_MESSAGES=de_DE), so that the generated pair is compared.
#include "qt/ApplicationShell.h"
#include "qt/MainWindow.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: quorvale_refresh_bench DIR [RUNS]\n");
        return 2;
    }
    ::unsetenv("LC_ALL");
    ::setenv("LC_MESSAGES", "de_DE", 1);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    quorvale::qt::SetupApplication(app);

    quorvale::qt::TStartup startup;
    startup.ProgramDirectory = QString::fromLocal8Bit(argv[1]);
    quorvale::qt::TMainForm form(startup);
    form.show();
    QApplication::processEvents();

    std::vector<double> seconds;
    size_t missing = 0;
    size_t unnecessary = 0;
    for (int k = 0; k <= runs; ++k) {
        const auto start = std::chrono::steady_clock::now();
        form.RefreshButton->click();
        QApplication::processEvents();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        missing = static_cast<size_t>(form.MissingItems().size());
        unnecessary = static_cast<size_t>(form.UnnecessaryItems().size());
    }
    // The window compared once when it was shown; every click here is a Refresh as the user makes it.
    const double first = seconds.front();
    std::sort(seconds.begin(), seconds.end());
    std::printf("refresh_first_s %.4f\nrefresh_median_s %.4f\nmissing %zu\nunnecessary %zu\n", first,
                seconds[seconds.size() / 2], missing, unnecessary);
    return missing > 1 && unnecessary > 1 ? 0 : 1;
}
