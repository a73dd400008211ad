#pragma once
// A write-only device over the sink of a file being replaced, so that Qt's
// writers (PDF, SVG, pictures) stream into the temporary file. Qt's writers
// drop write errors; the device keeps them.

#include <QIODevice>

#include "ByteStream.h"

namespace jq {

class SinkDevice : public QIODevice {
public:
    explicit SinkDevice(ByteSink& sink) : sink_(sink) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }
    bool Failed() const { return failed_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        failed_ = failed_ || !sink_.Put(data, static_cast<std::size_t>(size));
        return failed_ ? -1 : size;
    }

private:
    ByteSink& sink_;
    bool failed_ = false;
};

}  // namespace jq
