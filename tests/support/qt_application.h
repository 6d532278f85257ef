#pragma once

#include <QApplication>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

// The widget tests' one application object: made by the first test that needs
// it, and ended after the last test, before the program's own end (fonts and
// the like are released only then).
class LazyQtApplication : public ::testing::Environment {
public:
    static void Ensure()
    {
        if (QCoreApplication::instance())
            return;
        static int argc = 1;
        static char name[] = "ulmar_test";
        static char* argv[] = {name, nullptr};
        Instance() = std::make_unique<QApplication>(argc, argv);
        ResolveChessFacesAsInstalled();
    }

    // The chess faces of the preferences resolve to our diagram font, as start.sh
    // sets fontconfig up for the user, whatever the test's own home holds.
    static void ResolveChessFacesAsInstalled()
    {
        const char* data = std::getenv("ULMAR_TEST_DATA");
        const std::filesystem::path conf =
            std::filesystem::path(data ? data : "tests/data") / "../../res/fonts/60-ulmar-diagram.conf";
        FcConfigParseAndLoad(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(conf.c_str()), FcTrue);
    }
    void TearDown() override { Instance().reset(); }

private:
    static std::unique_ptr<QApplication>& Instance()
    {
        static std::unique_ptr<QApplication> application;
        return application;
    }
};

inline ::testing::Environment* const LazyQtApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new LazyQtApplication);

inline void EnsureQtApplication() { LazyQtApplication::Ensure(); }
