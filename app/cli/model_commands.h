#pragma once

// What the project subcommands share, so that they take and refuse the same input: the opening of
// their command lines (--db, --project, --model, --distance) and the model run. The model itself, its
// data-check messages and its distance range come from section/, as in the project window.

#include "app/cli/command_line.h"
#include "data/schema_upgrade.h"
#include "section/analysis.h"

#include <QString>

#include <cstdio>
#include <memory>

namespace ostrel {

class TAllData;
class TProjectLock;
struct TProjectSession;

inline constexpr TOptionSpec kDbOption{"db", "FILE", "the database (default ./ostrel.mdb)"};
inline constexpr TOptionSpec kProjectOption{"project", "NAME", "the project's name or #ID"};
inline constexpr TOptionSpec kModelOption{"model", "MODEL", "floor, roof-medium or roof-large"};
inline constexpr TOptionSpec kDistanceOption{"distance", "D",
                                             "metres behind the face, whole (negative: ahead of it)"};
inline constexpr TOptionSpec kForceOption{"force", nullptr,
                                          "write even while another program has the project open"};

// The opening of a project subcommand's command line.
struct TProjectArgs {
    QString Db;                          // --db, ./ostrel.mdb when not given
    QString Project;                     // --project
    TModelKind Kind = TModelKind::Floor; // --model, when asked for
    int Distance = 0;                    // --distance, when asked for
};

// Refuses positional arguments, then reads --db, the required --project and, when asked for, the
// required --model and --distance; ECommandError for what is missing or wrong, in that order.
TProjectArgs ReadProjectArgs(const TCommandLine& a, bool model, bool distance);
// The project named by the arguments, opened as a project window opens it.
std::unique_ptr<TProjectSession> OpenProject(const TProjectArgs& args,
                                             schema::TOpenIntent intent = schema::TOpenIntent::Read);
// The project's lock for a subcommand that writes into it, held as long as the object lives, so that
// a desktop program that opens the project meanwhile opens it view-only. ECommandError naming the
// holder when another program has the project open, unless --force is given (then nothing is held).
std::unique_ptr<TProjectLock> HoldProject(const TCommandLine& a, const TProjectArgs& args,
                                          const TProjectSession& session);

// "floor", "roof-medium" or "roof-large"; ECommandError otherwise.
TModelKind ParseModel(const QString& name);

QString RequiredOption(const TCommandLine& a, const QString& option);
void RejectPositional(const TCommandLine& a);
// A whole number given for option; what names its unit in the error ("metres").
int WholeNumber(const QString& option, const QString& text, const char* what);
// ECommandError when the distance lies outside the model's range for this panel.
void CheckDistance(TModelKind kind, const TAllData& data, int distance);
// The model-input check of section/: true when the values let the model start; otherwise prints the
// message (on stderr prefixed "ostrel COMMAND: ", on stdout as it stands) and returns false.
bool InputAccepted(TModelKind kind, const TProjectSession& session, const QString& command, std::FILE* out);
// Every check a model run makes before it computes, in its order: the model-input check, then the
// model's data check. Empty when the model can start; otherwise the message. check and compute
// both ask this, so that check passes exactly what compute accepts (but the distance).
QString ModelRefusal(TModelKind kind, const TProjectSession& session);

// Writes one line "ostrel COMMAND: warning: ..." on standard error for every value the limits allow
// but rocks and coal hardly have (as the project window warns before it computes); the command goes on.
void WarnUnusualValues(const TProjectSession& session, const QString& command);

// Checks as ModelRefusal, then the distance, and computes the section at distance as Goto does (the
// profile, the floor's load, the cells). Returns 0, or 3 after writing the message of the input
// check, the data check or the model's error as one line "ostrel COMMAND: ..." on standard error.
// The unusual values are warned of (WarnUnusualValues) before it computes.
int ComputeSection(TModelKind kind, TProjectSession& session, int distance, const QString& command);

} // namespace ostrel
