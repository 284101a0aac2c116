// The layers of src/: a folder includes only headers of its own folder and of
// the folders below it, in the order src/CMakeLists.txt lists the subsystems
// (app above all of them); the windows of a folder (ui/) may include its core,
// a core never includes windows (ui/ of any folder).
//
// Checked once against a real fault: with `#include "archive/employee_list.h"`
// added to src/lists/list_tools.cpp, SourceTreeKeepsItsLayers failed naming
// that line.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// The folders from the bottom up, as src/CMakeLists.txt declares them.
QStringList layerOrder(const QString &srcRoot)
{
    // Reads the subsystem names in declaration order; an unreadable file gives an empty list,
    // which then fails the test's size assertion.
    QFile f(srcRoot + QStringLiteral("/CMakeLists.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList order;
    // Captures the first word inside each pelora_subsystem( call at the start of a line; any
    // DEPENDS clause after it is ignored.
    static const QRegularExpression subsystem(QStringLiteral(R"(^\s*pelora_subsystem\(\s*(\w+))"));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (const QString &line : lines)
        if (const auto m = subsystem.match(line); m.hasMatch())
            order << m.captured(1);
    // app is appended last so that it ranks above every declared subsystem.
    order << QStringLiteral("app");
    return order;
}

// "file:line: text" for every include that breaks the layers.
QStringList layerViolations(const QString &srcRoot, const QStringList &order)
{
    // Matches quoted includes of the form "folder/rest"; angle-bracket includes and quoted
    // includes without a slash never match.
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([^"/]+)/([^"]+)\")"));
    QStringList out;
    const QDir root(srcRoot);
    QDirIterator it(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        const QStringList parts = relative.split(u'/');
        // A file's layer is the rank of its top folder; files directly in the root, or in folders
        // that are not in the order, are skipped.
        const int own = order.indexOf(parts.front());
        if (parts.size() < 2 || own < 0)
            continue;
        // Only a file below a ui/ subfolder counts as windows; a file named ui at the folder's top
        // does not.
        const bool ownIsUi = parts.size() > 2 && parts[1] == u"ui";
        const bool ownIsApp = parts.front() == u"app";
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&f);
        for (int lineNo = 1; !in.atEnd(); ++lineNo) {
            const QString line = in.readLine();
            const auto m = include.match(line);
            if (!m.hasMatch())
                continue;
            // Folders that are not layers, such as other/ in the synthetic tree, are not checked.
            const int target = order.indexOf(m.captured(1));
            if (target < 0)
                continue; // not a folder of src/
            const bool targetIsUi = m.captured(2).startsWith(QStringLiteral("ui/"));
            // Including from one's own folder has an equal rank, so only strictly higher ranks
            // count as above.
            const bool above = target > own;
            // app may include windows of any folder, and ui/ files may include windows of their
            // own or lower folders, but a core file that includes any ui/ header is reported, even
            // one from its own folder.
            const bool windowsInCore = targetIsUi && !ownIsUi && !ownIsApp;
            if (above || windowsInCore)
                out << QStringLiteral("%1:%2: %3").arg(relative).arg(lineNo).arg(line.trimmed());
        }
    }
    // Sorting makes the result independent of the directory iteration order, so it can be compared
    // as a list.
    out.sort();
    return out;
}

TEST(Layers, SourceTreeKeepsItsLayers)
{
    // The macro names the source root that holds the subsystems' CMakeLists.txt.
    const QString src = QStringLiteral(PELORA_SOURCE_DIR);
    const QStringList order = layerOrder(src);
    ASSERT_GE(order.size(), 3) << "the subsystems of src/CMakeLists.txt";
    // Guards the parse itself, since a wrong order would make the violation check meaningless.
    EXPECT_LT(order.indexOf(QStringLiteral("data")), order.indexOf(QStringLiteral("lists")));
    EXPECT_LT(order.indexOf(QStringLiteral("lists")), order.indexOf(QStringLiteral("archive")));
    const QStringList violations = layerViolations(src, order);
    EXPECT_TRUE(violations.isEmpty()) << violations.join(u'\n').toStdString();
}

TEST(Layers, AnIncludeFromAboveOrOfWindowsIntoACoreIsFound)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString &relative, const QByteArray &text) {
        QDir(dir.path()).mkpath(QFileInfo(relative).path());
        QFile f(dir.path() + u'/' + relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // A tree of three subsystems. data/a.cpp includes upward, shell/b.cpp includes its own windows
    // from a core file, and lists/c.cpp includes shell windows from a core file. The ui and app
    // files include freely.
    write(QStringLiteral("CMakeLists.txt"), "pelora_subsystem(data)\npelora_subsystem(shell DEPENDS pelora_data)\n"
                                            "pelora_subsystem(lists DEPENDS pelora_shell)\n");
    write(QStringLiteral("data/a.cpp"), "#include \"data/a.h\"\n#include \"shell/b.h\"\n");
    write(QStringLiteral("shell/b.cpp"), "#include \"data/a.h\"\n#include <QString>\n#include \"shell/ui/w.h\"\n");
    write(QStringLiteral("shell/ui/w.cpp"), "#include \"shell/b.h\"\n#include \"data/a.h\"\n");
    write(QStringLiteral("lists/c.cpp"), "#include \"shell/ui/w.h\"\n#include \"other/x.h\"\n");
    write(QStringLiteral("lists/ui/d.cpp"), "#include \"lists/c.h\"\n#include \"shell/ui/w.h\"\n");
    write(QStringLiteral("app/main.cpp"), "#include \"lists/ui/d.h\"\n");

    const QStringList order = layerOrder(dir.path());
    EXPECT_EQ(order, (QStringList{"data", "shell", "lists", "app"}));
    // The expected lines are sorted by relative path; the angle include and other/x.h produce
    // nothing.
    EXPECT_EQ(layerViolations(dir.path(), order), (QStringList{
                                                      "data/a.cpp:2: #include \"shell/b.h\"",
                                                      "lists/c.cpp:1: #include \"shell/ui/w.h\"",
                                                      "shell/b.cpp:3: #include \"shell/ui/w.h\"",
                                                  }));
}

} // namespace
