// Runs one registered test class on the offscreen platform: quorvale_gui_tests CLASS [Qt Test options].
// Without a class, lists the classes.
#include "GuiTest.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace quorvale::test {

namespace {

std::map<std::string, TTestFactory>& Registry()
{
    // Created on first use: registrations run during the static initialization of other sources,
    // whose order is not fixed.
    static std::map<std::string, TTestFactory> registry;
    return registry;
}

}  // namespace

bool RegisterGuiTest(const char* name, TTestFactory factory)
{
    // A name registered twice keeps its first factory.
    Registry().emplace(name, std::move(factory));
    return true;
}

}  // namespace quorvale::test

int main(int argc, char* argv[])
{
    // Has to precede QApplication, which loads the platform plugin when constructed. A platform
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quorvale"));
    const auto& registry = quorvale::test::Registry();
    // argv[1] is read only once argc shows that it exists.
    if (argc < 2 || registry.find(argv[1]) == registry.end()) {
        std::fprintf(stderr, "usage: %s CLASS [Qt Test options]; classes:\n", argv[0]);
        for (const auto& [name, factory] : registry)
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // Built after the application and destroyed before it, as widgets require.
    const std::unique_ptr<QObject> test = registry.at(argv[1])();
    // The class name is left out, or Qt Test would take it for a test function.
    std::vector<char*> args = {argv[0]};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    return QTest::qExec(test.get(), static_cast<int>(args.size()), args.data());
}
