#pragma once

#include <QIODevice>

#include <cstdio>

namespace pelora::admin {

// What pelora-admin prints goes to a terminal, and much of it comes from the
// data (names, workbook cells, file names, the engine's words): a control
// character in it would be obeyed by the terminal (a new window title, a
// cleared screen, a line overwritten). Every print of the tool passes
// through this device, which writes the text to its file with each control
// character (C0 but line end and tab, DEL, C1) replaced by "?".
class PrintableOutput final : public QIODevice {
public:
    explicit PrintableOutput(std::FILE *to);
    // For tests: the filtered bytes go to `sink` instead of a file.
    explicit PrintableOutput(QIODevice *sink);
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    std::FILE *file_ = nullptr;
    QIODevice *sink_ = nullptr;
    bool pendingLead_ = false; // a 0xC2 that may begin a C1 control
};

} // namespace pelora::admin
