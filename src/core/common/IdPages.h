#pragma once

#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <unordered_map>
#include <vector>

namespace tidewell {

/// A selection read in pages. The ids of the whole selection, in its order, are read once by
/// one narrow query; the rows themselves are read a page at a time, each page a short read of
/// its own, so no read transaction stays open while the user looks at the rows and writers and
/// the checkpoint are never held up. A row removed between the two reads is left out; a row
/// changed shows as it is when its page is read.
template <typename Row> class IdPages {
public:
    /// Reads the rows of the given ids, in any order; each row carries its id in `id`.
    using Load = std::function<std::vector<Row>(const std::vector<qint64>& ids)>;

    IdPages(std::vector<qint64> ids, Load load) : ids_(std::move(ids)), load_(std::move(load)) {}

    /// The ids in the selection, read or not.
    size_t size() const { return ids_.size(); }
    bool atEnd() const { return next_ >= ids_.size(); }
    const std::vector<qint64>& ids() const { return ids_; }

    /// The rows of the next (at most) n ids, in the selection's order.
    std::vector<Row> next(size_t n) {
        const size_t end = std::min(ids_.size(), next_ + n);
        const std::vector<qint64> page(ids_.begin() + static_cast<std::ptrdiff_t>(next_),
                                       ids_.begin() + static_cast<std::ptrdiff_t>(end));
        next_ = end;
        if (page.empty())
            return {};
        std::vector<Row> loaded = load_(page);
        std::unordered_map<qint64, size_t> at;
        at.reserve(loaded.size());
        for (size_t i = 0; i < loaded.size(); ++i)
            at.emplace(loaded[i].id, i);
        std::vector<Row> out;
        out.reserve(loaded.size());
        for (qint64 id : page) {
            auto found = at.find(id);
            if (found != at.end())
                out.push_back(std::move(loaded[found->second]));
        }
        return out;
    }

private:
    std::vector<qint64> ids_;
    Load load_;
    size_t next_ = 0;
};

} // namespace tidewell
