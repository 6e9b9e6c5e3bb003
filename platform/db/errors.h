#pragma once

// Exceptions of the data-access layer.

#include <QString>

#include <stdexcept>

namespace ostrel {

// A database or dataset failure; the message names what went wrong and where.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

// The file is open in another program; Holder names it where it can be told ("process 123, ostrel").
class EDatabaseInUse : public EDatabaseError {
public:
    EDatabaseInUse(const QString& message, const QString& holder) : EDatabaseError(message), Holder(holder) {}
    QString Holder;
};

// Text that cannot be read as a value of the field's type.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

// A refusal with a localised, formatted message (field validators).
class EWideException : public std::runtime_error {
public:
    explicit EWideException(const QString& message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

// The silent abort: ends the caller's operation without a message.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void Abort() {
    throw EAbort();
}

// Runs op; a silent abort ends it quietly. Returns false when it was aborted.
template <class F> bool RunAbortable(F&& op) {
    try {
        op();
        return true;
    } catch (const EAbort&) {
        return false;
    }
}

} // namespace ostrel
