// What pelora-admin prints from the data reaches the terminal without the
// control characters a terminal would obey.

#include "app/admin/terminal_output.h"

#include <QBuffer>
#include <QTextStream>

#include <gtest/gtest.h>

using pelora::admin::PrintableOutput;

TEST(PrintableOutput, ControlCharactersFromTheDataAreNotObeyedByTheTerminal)
{
    const struct {
        QString printed;
        QString shown;
    } cases[] = {
        {QStringLiteral("张三\x1b]0;标题\x07"), QStringLiteral("张三?]0;标题?")},     // window title
        {QStringLiteral("\x1b[2J清屏"), QStringLiteral("?[2J清屏")},                  // clear screen
        {QStringLiteral("甲\r乙\b丙\x7f"), QStringLiteral("甲?乙?丙?")},               // overwrite, erase
        {QString(QChar(0x9b)) + QStringLiteral("2J"), QStringLiteral("?2J")},          // eight-bit CSI
        {QStringLiteral("第1行\n\t第2行 ¥100 é"), QStringLiteral("第1行\n\t第2行 ¥100 é")}, // kept as is
    };
    for (const auto &c : cases) {
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        PrintableOutput device(&sink);
        QTextStream out(&device);
        out << c.printed;
        out.flush();
        EXPECT_EQ(QString::fromUtf8(sink.data()), c.shown) << c.printed.toStdString();
    }
}
