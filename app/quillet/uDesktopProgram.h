#pragma once
// The desktop program as it starts: the application services, the main
// window, the splash screen and the start-up steps after them. main() runs
// it; the tests start the program through it, as a user does.

#include "application/uApplicationServices.h"

#include <QString>

#include <memory>

class TfrmQuillet;
class TSplashScreen;

class TDesktopProgram
{
public:
    // After the QApplication: creates the services and the main window.
    TDesktopProgram();
    // The window goes first (a crawl still running ends in order), the
    // services last, which writes the settings.
    ~TDesktopProgram();

    // The start-up: splash screen, settings and language, URL history, update
    // check, the window shown, the reference databases' problems named, and
    // fileToOpen (a result database given on the command line) opened.
    void Start(const QString &fileToOpen = QString());

    TApplicationServices &Services() { return *FServices; }
    TfrmQuillet &Window() { return *FWindow; }
    TSplashScreen *Splash() { return FSplash.get(); }

private:
    // SIGINT, SIGTERM or SIGHUP (Ctrl-C, logout, a service stop): the program
    // ends as after the user's close, without asking, a crawl cancelled in order.
    void QuitOnInterrupt();

    std::unique_ptr<TApplicationServices> FServices;
    std::unique_ptr<TfrmQuillet> FWindow;
    std::unique_ptr<TSplashScreen> FSplash;
};
