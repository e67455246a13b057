/*
 * Answers archive questions on a worker object that lives on its own thread. `ask` queues the work
 * there; the worker opens an Archive of its own for that question, runs the work, closes it and
 * queues `done` back to the reader's thread.
 */
#include "history/HistoryReader.h"

namespace zaq {

HistoryReader::HistoryReader(ArchivePlace place) : worker_(new QObject), place_(std::move(place)) {
    worker_->moveToThread(&thread_);
    thread_.setObjectName(QStringLiteral("zaq-consultas"));
    thread_.start();
}

HistoryReader::~HistoryReader() {
    thread_.quit();
    // The thread is stopped before its worker is deleted, so that no question is running when it
    // goes.
    thread_.wait();
    delete worker_;
}

// Opened for each question and closed after it, as the writer does between minutes.
void HistoryReader::ask(Work work, Done done) {
    QMetaObject::invokeMethod(
        worker_,
        [this, place = place_, work = std::move(work), done = std::move(done)] {
            Archive archive(place);
            std::optional<HistoryTable> table;
            if (archive.open()) {
                table = work(archive);
            }
            // The archive's error is taken before closing, and only when no table came back.
            const QString why = table ? QString() : archive.error();
            archive.close();
            QMetaObject::invokeMethod(
                this, [done, table = std::move(table), why] { done(table, why); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

}  // namespace zaq
