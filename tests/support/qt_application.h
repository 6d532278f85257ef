#pragma once

#include <QApplication>

#include <gtest/gtest.h>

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
