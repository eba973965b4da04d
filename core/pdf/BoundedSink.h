#pragma once

#include <qpdf/Pipeline.hh>

#include <cstddef>
#include <string>

namespace pelorin {

// The end of a qpdf pipeline that keeps decoded stream data up to a limit and stops the decoding
// past it, so that a small stream that inflates enormously costs no more than the limit. qpdf
// reports the stop as a failed decoding (pipeStreamData returns false): tell it from damage by
// overflowed().
class BoundedSink : public Pipeline {
public:
    explicit BoundedSink(std::size_t limit);

    void write(unsigned char const* data, std::size_t length) override;
    void finish() override {}

    bool overflowed() const { return overflowed_; }
    const std::string& data() const { return data_; }
    std::size_t size() const { return data_.size(); }
    std::string take() { return std::move(data_); }

private:
    std::size_t limit_;
    std::string data_;
    bool overflowed_ = false;
};

} // namespace pelorin
