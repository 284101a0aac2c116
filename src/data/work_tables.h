#pragma once

#include "data/connection.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace pelora::data {

// Work tables — a workbook's sheet staged for the staff-list import, the
// query export's copy of its rows, the training cost summary — are temporary
// tables of the connection that makes them: no other connection sees them
// (another workstation, another program on this one, another operation of
// this program on a connection of its own), on the database file as on the
// server, and they go when the connection closes. A table of the database
// with the same name (older databases have them) stays untouched: the
// connection's temporary table is found first by its plain name.
//
// Makes a work table on this connection with the column definitions given
// (quoted names and types of the connection's dialect); the caller drops the
// old one first (Connection::dropWorkTableIfExists), before it opens a
// cursor: the file's engine drops its prepared statements with the table.
void createWorkTable(Connection &c, const QString &name, const QStringList &columnDefinitions);

// Work that spans several operations — a workbook opened, checked and
// imported by separate button presses, a summary made by one window and read
// by the next — reaches its work tables through the work session of its name:
// one connection of its own to the database of the current mode (never one
// of the connection keeping, which any operation may take), opened at the
// first use and held until the program ends or closeWorkSessions(). Each step
// asks for the session again; it gets the same connection as long as the
// database is the same and the connection was not lost (a lost one is opened
// anew, and a step that finds its work table gone says so). Throws DbError as
// openConnection() does.
std::shared_ptr<Connection> workSession(const QString &name);
// Closes every work session (before the database file is replaced, and with
// the kept connections).
void closeWorkSessions();

} // namespace pelora::data
