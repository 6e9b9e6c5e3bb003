#include "data/seed.h"

#include "data/options_defaults.h"
#include "data/schema.h"
#include "data/schema_upgrade.h"
#include "data/translations.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"
#include "platform/db/file_safety.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace ostrel {

namespace {

using TColumnValues = std::initializer_list<std::pair<const char*, QVariant>>;

// Appends one row through a dataset, so that the field types apply; returns the new row's key.
int AppendRow(TDataSet& table, TColumnValues values, const char* keyColumn = nullptr) {
    table.Append();
    for (const auto& [column, value] : values)
        table.FieldByName(QString::fromUtf8(column))->SetValue(value);
    table.Post();
    return keyColumn ? table.FieldByName(QString::fromUtf8(keyColumn))->AsInteger() : 0;
}

struct TRock {
    const char* Description;
    int SonicVelocity; // m/s
    int UCS;           // MPa
};

// Typical values of coal-measure rocks.
const TRock kRocks[] = {
    {"Sandstone, coarse grained", 4000, 60},
    {"Sandstone, fine grained", 4300, 75},
    {"Siltstone", 3600, 45},
    {"Mudstone", 3000, 30},
    {"Claystone", 2600, 18},
    {"Shale", 2900, 25},
    {"Carbonaceous shale", 2500, 15},
    {"Conglomerate", 4500, 90},
    {"Coal", 2200, 12},
    {"Limestone", 5000, 100},
    {"Ironstone band", 5200, 120},
    {"Tuff", 3300, 35},
};

void SeedReferenceTables(TConnection& c) {
    TDataSet language(&c, &schema::Table(QStringLiteral("CUSTOM_LANGUAGE")));
    language.Open();
    AppendRow(language, {{"Custom Language", QStringLiteral("English")}});

    schema::AddMissingTexts(c);
    schema::AddMissingTranslations(c);

    TDataSet sets(&c, &schema::Table(QStringLiteral("GEOLOGY_SET")));
    TDataSet rocks(&c, &schema::Table(QStringLiteral("GEOLOGY")));
    sets.Open();
    rocks.SetMasterLink(sets.Source(), QStringLiteral("Geology Set ID"), QStringLiteral("Geology Set ID"));
    rocks.Open();
    AppendRow(sets, {{"Geology Set Name", QStringLiteral("Coal measures")}});
    for (const TRock& r : kRocks)
        AppendRow(rocks, {{"Description", QString::fromUtf8(r.Description)},
                          {"Sonic Velocity", r.SonicVelocity},
                          {"UCS", r.UCS}});

    // Empirical relations for sedimentary rock, velocity in m/s and strength in MPa:
    // Freyburg (1972), sandstone: UCS = 0.035 Vp - 31.5, inverted exactly for the velocity.
    // Horsrud (2001), shale: UCS = 0.77 (Vp / 1000)^2.93, and its inverse.
    TDataSet formulae(&c, &schema::Table(QStringLiteral("CONVERSION_FORMULA")));
    TDataSet sv(&c, &schema::Table(QStringLiteral("SV_CONVERSION")));
    TDataSet ucs(&c, &schema::Table(QStringLiteral("UCS_CONVERSION")));
    formulae.Open();
    for (TDataSet* d : {&sv, &ucs}) {
        d->SetMasterLink(formulae.Source(), QStringLiteral("Conversion Formula ID"),
                         QStringLiteral("Conversion Formula ID"));
        d->Open();
    }
    struct TTerm {
        double Coefficient, Power;
    };
    struct TFormula {
        const char* Name;
        std::initializer_list<TTerm> UCSTerms, SVTerms;
    };
    const TFormula formulaList[] = {
        {"Freyburg 1972 sandstone: UCS = 0.035 Vp - 31.5",
         {{0.035, 1.0}, {-31.5, 0.0}},
         {{1.0 / 0.035, 1.0}, {900.0, 0.0}}},
        {"Horsrud 2001 shale: UCS = 0.77 (Vp/1000)^2.93", {{1.2488e-9, 2.93}}, {{1093.4, 1.0 / 2.93}}},
    };
    for (const TFormula& f : formulaList) {
        AppendRow(formulae, {{"Conversion Formula Name", QString::fromUtf8(f.Name)}});
        for (const TTerm& t : f.UCSTerms)
            AppendRow(ucs, {{"Coefficient", t.Coefficient}, {"Power", t.Power}});
        for (const TTerm& t : f.SVTerms)
            AppendRow(sv, {{"Coefficient", t.Coefficient}, {"Power", t.Power}});
    }
}

struct TInterval {
    double From, To;
    int Rock; // index into kRocks
};

enum { CoarseSandstone, FineSandstone, Siltstone, Mudstone, Claystone, Shale, CarbShale, Conglomerate, Coal };

// The demo bore: 170 m of roof above the working seam (350-353 m) and 187 m of floor below it.
const TInterval kDemoLog[] = {
    {180, 196, CoarseSandstone},
    {196, 210, Siltstone},
    {210, 228, Mudstone},
    {228, 245, FineSandstone},
    {245, 262, Shale},
    {262, 270, Siltstone},
    {270, 271.5, Coal},
    {271.5, 290, Mudstone},
    {290, 292, Coal},
    {292, 305, Claystone},
    {305, 322, CoarseSandstone},
    {322, 335, Siltstone},
    {335, 350, Mudstone},
    {350, 353, Coal},
    {353, 362, Claystone},
    {362, 380, FineSandstone},
    {380, 395, Siltstone},
    {395, 396.5, Coal},
    {396.5, 420, Mudstone},
    {420, 440, Conglomerate},
    {440, 441, Coal},
    {441, 470, CarbShale},
    {470, 500, CoarseSandstone},
    {500, 520, Siltstone},
    {520, 540, Mudstone},
};

void SeedDemoProject(TConnection& c) {
    auto project = schema::Table(c, "PROJECT");
    project->Open();
    const int id = AppendRow(*project,
                             {{"Project Name", DemoProjectName()},
                              {"Mine Name", QStringLiteral("Eastfield Colliery")},
                              {"Bore Name", QStringLiteral("EF-0123")}},
                             "Project ID");
    auto detail = [&](const char* name) {
        auto d = schema::Table(c, name);
        schema::Link(*d, *project, "Project ID");
        d->Open();
        return d;
    };
    AppendRow(*detail("WORKING_SEAM"), {{"Seam Thickness", 3.0}, {"Seam Depth", 350.0}});
    AppendRow(*detail("LONGWALL"), {{"Panel Name", QStringLiteral("LW 101")},
                                    {"LW Width", 250.0},
                                    {"LW Length", 2000.0},
                                    {"LW Ratio", 8.0},
                                    {"Pillar Width", 30.0}});
    AppendRow(*detail("FLOOR"), {{"Stress Ratio", 1.5},
                                 {"Direction", 45},
                                 {"Roof Data", 1},
                                 {"UCS", 50},
                                 {"Goaf Load", 0},
                                 {"Gas Release Zone", 2.0}});
    auto options = detail("OPTIONS");
    options->Append();
    SetDefaultOptions(*options);
    options->Post();

    auto log = detail("LITHOLOGY");
    for (const TInterval& i : kDemoLog)
        AppendRow(*log, {{"Depth From", i.From},
                         {"Depth To", i.To},
                         {"Sonic Velocity", kRocks[i.Rock].SonicVelocity},
                         {"UCS", kRocks[i.Rock].UCS}});
    auto seams = detail("SEAM");
    struct TDemoSeam {
        double From, To;
        const char* Name;
        bool Mined;
        double Gas, Correction;
    };
    const TDemoSeam demoSeams[] = {
        {270, 271.5, "Top Seam", false, 4.0, 0.8},
        {290, 292, "Upper Main", true, 6.5, 0.9},
        {395, 396.5, "Lower Seam", false, 8.0, 0.7},
        {440, 441, "Deep Seam", false, 9.5, 0.6},
    };
    for (const TDemoSeam& s : demoSeams)
        AppendRow(*seams, {{"Depth From", s.From},
                           {"Depth To", s.To},
                           {"Seam Name", QString::fromUtf8(s.Name)},
                           {"Mined", s.Mined},
                           {"Gas Content", s.Gas},
                           {"Correction", s.Correction}});
    (void)id;
}

void RemoveDatabaseFiles(const QString& fileName) {
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(fileName + suffix);
}

// The old file's write-ahead log would be read as part of the new file: fold it into the old file first
// (so that the old file stays whole until it is replaced), then remove it. A log that another
// connection keeps from being folded in whole holds committed changes: it stays, and nothing is
// replaced.
void ReleaseOldLog(const QString& fileName) {
    const QFileInfo wal(fileName + QStringLiteral("-wal"));
    if (wal.exists() && wal.size() > 0) {
        bool folded = true;
        try {
            TConnection old;
            old.Open(fileName);
            TStatement checkpoint(old, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            folded = checkpoint.Step() && checkpoint.Column(0).toInt() == 0;
        } catch (const EDatabaseError&) {
            // Not a usable database: its log is of no use either.
        }
        if (!folded)
            throw EDatabaseError(
                QStringLiteral("%1 is in use by another program; its last changes are still in its log.")
                    .arg(fileName));
    }
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(fileName + suffix);
}

} // namespace

QString DemoProjectName() {
    return QStringLiteral("Demo Panel LW101");
}

QString BuildDatabase(const QString& fileName, const TCreateOptions& options) {
    // A unique name made exclusively: nothing planted beside the target (a link under a fixed name) is
    // opened, and two runs never build into one file. The engine takes the empty file as a new database.
    QString temp;
    const int fd = CreateBeside(fileName, &temp);
    if (fd < 0)
        throw EDatabaseError(QStringLiteral("Cannot create a new database beside %1: %2.")
                                 .arg(fileName, QString::fromLocal8Bit(std::strerror(errno))));
    const TFileIdentity made = IdentityOf(fd);
    try {
        {
            TConnection c;
            c.Open(temp, TConnection::TOpenMode::CreateNew);
            TTransaction tx(c);
            c.ExecuteScript(schema::CreateScript());
            SeedReferenceTables(c);
            c.SetUserVersion(schema::CurrentVersion());
            c.SetApplicationId(schema::kApplicationID);
            if (options.Demo) SeedDemoProject(c);
            tx.Commit();
            // One self-contained file, already in WAL mode so that readers never need to switch it:
            // the log is folded back here and removed when the connection closes.
            c.ExecuteScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
        }
        if (!(IdentityAt(temp) == made))
            throw EDatabaseError(
                QStringLiteral("The new database beside %1 was replaced while it was made.").arg(fileName));
        // The engine gives a file it creates its own mode: the file gets the one it replaces, or the
        // umask's, as every other tool's files do.
        TakeOverPermissions(fd, fileName);
        if (::fsync(fd) != 0 || ::close(fd) != 0)
            throw EDatabaseError(QStringLiteral("Cannot write the new database beside %1: %2.")
                                     .arg(fileName, QString::fromLocal8Bit(std::strerror(errno))));
    } catch (...) {
        ::close(fd);
        RemoveDatabaseFiles(temp);
        throw;
    }
    return temp;
}

void CreateDatabase(const QString& fileName, const TCreateOptions& options) {
    const QFileInfo target(fileName);
    if (target.isDir()) throw EDatabaseError(QStringLiteral("%1 is a folder.").arg(fileName));
    if (target.exists() && !options.Force)
        throw EDatabaseError(QStringLiteral("%1 already exists; use --force to replace it.").arg(fileName));
    if (target.exists() && !target.isFile())
        throw EDatabaseError(QStringLiteral("%1 exists and is not a file.").arg(fileName));
    if (!target.absoluteDir().exists())
        throw EDatabaseError(QStringLiteral("The folder of %1 does not exist.").arg(fileName));
    RefuseUnwritable(fileName);
    const QString temp = BuildDatabase(fileName, options);
    try {
        if (target.exists()) ReleaseOldLog(fileName);
        // rename() replaces the old file in one step: a kill at any moment leaves the old or the new one.
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(fileName).constData()) != 0)
            throw EDatabaseError(QStringLiteral("Cannot move the new database into place at %1: %2.")
                                     .arg(fileName, QString::fromLocal8Bit(std::strerror(errno))));
    } catch (...) {
        RemoveDatabaseFiles(temp);
        throw;
    }
}

void RefuseUnwritable(const QString& fileName) {
    // Its folder lets the file be replaced; only a file the user may write is his to replace. Asked
    // without opening it: closing a descriptor of a database drops every lock this process holds on it.
    if (::euidaccess(QFile::encodeName(fileName).constData(), W_OK) == 0) return;
    if (errno == EACCES || errno == EPERM)
        throw EDatabaseError(
            QStringLiteral("%1 cannot be replaced: you may not write it (permission denied).").arg(fileName));
}

} // namespace ostrel
