#pragma once
#include <QString>

// Every test binary runs with HOME (and the XDG folders) inside a private
// temporary folder, so that nothing of the real user is read or written.
namespace TestHome {
// Creates the private home and points the environment at it. Called once by the test main.
void Install();
// The private home folder.
QString Path();
// The documents folder inside the private home.
QString DocumentsPath();
}
