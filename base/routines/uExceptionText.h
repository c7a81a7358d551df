#pragma once
// The text of a caught exception, for log lines and messages. Exceptions of
// this program (EQuilletError, uErrors.h) carry UTF-8 messages.

#include <QString>

#include <exception>

QString ExceptionText(const std::exception &e);
// The text of the exception being handled (call inside a catch block): the
// message of a std::exception, "Unknown error" for anything else.
QString CurrentExceptionText();
