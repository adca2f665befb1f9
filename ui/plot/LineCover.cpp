#include "ui/plot/LineCover.h"

#include <algorithm>
#include <limits>

#include "ui/plot/PixelRounding.h"

namespace line_cover {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A pixel ordinate cut to a little beyond the grid, so that it converts to
// an int whatever the value was.
int CellOf(double p, int size) {
  if (!(p >= -1.0)) return -1;  // NaN too
  if (p >= size) return size;
  return FloorToInt(p);
}

}  // namespace

void LineCover::Begin(const WorldFrame& frame) {
  frame_ = frame;
  columns_ = frame.PixelWidth();
  rows_ = frame.PixelHeight();
  const bool usable = WorldFrame::Usable(frame.Left(), frame.Top(), frame.Right(), frame.Bottom());
  if (!usable || columns_ <= 0 || rows_ <= 0) columns_ = rows_ = 0;
  runs_.clear();
  columnStart_.clear();
  columnStart_.push_back(0);
  column_.clear();
  vertices_.clear();
  chainStarts_.clear();
  bands_.clear();
  chainOpen_ = false;
  pendingVertex_ = false;
  enclosures_ = 0;
  evaluations_ = 0;
  halvings_ = static_cast<long>(kPiecesPerColumn) * columns_;
  const double top = frame.Top();
  const double bottom = frame.Bottom();
  rowHeight_ = rows_ > 0 ? std::fabs(top - bottom) / rows_ : 0.0;
  frameScale_ = std::max(std::fabs(top), std::fabs(bottom));
  stack_.resize(kEdgeDepth + 2);
}

LineCover::Verdict LineCover::Settle(const Piece& piece, const F_mdl::FEnclosure& e) {
  using F_mdl::Surety;
  const End& a = piece.a;
  const End& b = piece.b;
  if (e.defined == Surety::SurelyNot) {
    BreakChain();
    return Verdict::kDone;
  }
  const double m = a.x + (b.x - a.x) / 2.0;
  // A mirrored frame has x falling to the right.
  const bool inside = (a.x < m && m < b.x) || (b.x < m && m < a.x);
  const bool canHalve = inside && piece.depth < kEdgeDepth && halvings_ > 0;
  if (e.defined == Surety::Surely && e.continuous == Surety::Surely && a.ok && b.ok) {
    int heldFrom = 0;
    int heldTo = 0;
    double top = 0.0;
    double bottom = 0.0;
    if (!Held(e, heldFrom, heldTo, top, bottom)) {
      BreakChain();  // the whole piece lies beyond the view
      return Verdict::kDone;
    }
    int from = 0;
    int to = 0;
    const bool ends = RowsBetween(PixelY(a.y), PixelY(b.y), from, to);
    const bool flat = !(std::fabs(bottom - top) > 1.0);
    // Halving could only find rows the ends already give.
    const bool given = ends && heldFrom >= from && heldTo <= to;
    const bool finest = piece.depth >= kFinestDepth || !canHalve;
    if (!flat && !given && !finest) return Verdict::kHalve;
    // Pieces narrower than the finest are those beside a pole, a jump or a
    // domain's edge, where an enclosure is at its widest for its width
    // (x / Abs(x) just right of 0 encloses [1/2, 2] at every width): their
    // ends show where the curve runs. A finest one may fill a band.
    if (!flat && !given && piece.depth <= kFinestDepth) {
      if (inside) return Verdict::kBand;
      AddRows(heldFrom, heldTo);
      AddBand(a.x, b.x, e.lo <= e.hi ? e.lo : -kInfinity, e.lo <= e.hi ? e.hi : kInfinity);
    }
    if (ends) AddRows(from, to);
    Trace(a, b);
    return Verdict::kDone;
  }
  // A pole, a jump or a domain's edge may lie inside.
  if (!canHalve) {
    BreakChain();
    return Verdict::kDone;
  }
  if (piece.depth < kFinestDepth) return Verdict::kHalve;
  // Beyond the finest width each side is followed to its limit: done once
  // every side with a value has left the view (a pole), and within a budget
  // (a jump's sides settle long before x's precision ends the halving).
  const bool gone = (!a.ok || Beyond(a)) && (!b.ok || Beyond(b)) && (a.ok || b.ok);
  if (gone || edgePieces_ <= 0) {
    BreakChain();
    return Verdict::kDone;
  }
  --edgePieces_;
  return Verdict::kHalve;
}

bool LineCover::SettleBySlope(const End& a, const End& b, const F_mdl::FSlope& s, bool& nothing) {
  if (!a.ok || !b.ok) return false;
  // The ends' rows come from their singles, and the bound from doubles: a
  // row is to be far taller than the values' rounding.
  const double rowHeight = std::fabs(static_cast<double>(frame_.Top()) - frame_.Bottom()) / rows_;
  const double scale =
      std::max({std::fabs(static_cast<double>(frame_.Top())),
                std::fabs(static_cast<double>(frame_.Bottom())), std::fabs(a.y), std::fabs(b.y)});
  constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
  if (!(rowHeight > 1e6 * kEpsilon * scale)) return false;
  // t runs from the left end p (value y0) to the right end q (value y1)
  // over w; the curve lies under both y0 + dhi t and y1 - dlo (w - t), and
  // above both y0 + dlo t and y1 - dhi (w - t).
  const bool rising = a.x <= b.x;
  const double y0 = rising ? a.y : b.y;
  const double y1 = rising ? b.y : a.y;
  const double w = std::fabs(b.x - a.x);
  const double dlo = s.dlo;
  const double dhi = s.dhi;
  const auto upper = [&](double t) { return std::min(y0 + dhi * t, y1 - dlo * (w - t)); };
  const auto lower = [&](double t) { return std::max(y0 + dlo * t, y1 - dhi * (w - t)); };
  // The curve passes through both ends; at the ends each bound is at most
  // the end's value (computed exactly or rounded below it), so only where
  // the two lines meet inside does rounding need a margin.
  double hi = std::max(y0, y1);
  double lo = std::min(y0, y1);
  if (dhi > dlo) {
    const double slack =
        1e-12 * (std::fabs(y0) + std::fabs(y1) + std::fabs(dlo * w) + std::fabs(dhi * w));
    const double tUp = (y1 - dlo * w - y0) / (dhi - dlo);
    const double tDown = (y1 - dhi * w - y0) / (dlo - dhi);
    if (tUp > 0.0 && tUp < w) hi = std::max(hi, upper(tUp) + slack);
    if (tDown > 0.0 && tDown < w) lo = std::min(lo, lower(tDown) - slack);
  }
  if (s.lo <= s.hi) {
    hi = std::min(hi, s.hi);
    lo = std::max(lo, s.lo);
  }
  if (!(lo <= hi)) return false;
  // As Settle settles a surely defined and continuous piece whose
  // enclosure this is.
  const F_mdl::FEnclosure e{lo, hi, F_mdl::Surety::Surely, F_mdl::Surety::Surely};
  int heldFrom = 0;
  int heldTo = 0;
  double top = 0.0;
  double bottom = 0.0;
  if (!Held(e, heldFrom, heldTo, top, bottom)) {
    nothing = true;
    BreakChain();  // the whole column lies beyond the view
    return true;
  }
  int from = 0;
  int to = 0;
  const bool ends = RowsBetween(PixelY(a.y), PixelY(b.y), from, to);
  const bool flat = !(std::fabs(bottom - top) > 1.0);
  const bool given = ends && heldFrom >= from && heldTo <= to;
  if (!flat && !given) return false;
  nothing = false;
  if (ends) AddRows(from, to);
  Trace(a, b);
  return true;
}

void LineCover::SettleBand(const Piece& piece, const End& mid, const F_mdl::FEnclosure& e,
                           const F_mdl::FEnclosure& left, const F_mdl::FEnclosure& right) {
  using F_mdl::Surety;
  const auto sure = [](const F_mdl::FEnclosure& half) {
    return half.defined == Surety::Surely && half.continuous == Surety::Surely &&
           half.lo <= half.hi;
  };
  // Heights are compared within the view (give or take a row), where the
  // band would show.
  const auto within = [&](double p) { return std::clamp(p, -1.0, rows_ + 1.0); };
  int heldFrom = 0;
  int heldTo = 0;
  double top = 0.0;
  double bottom = 0.0;
  Held(e, heldFrom, heldTo, top, bottom);
  const double height = std::fabs(within(bottom) - within(top));
  bool band = true;
  if (mid.ok && sure(left) && sure(right)) {
    const double spanTop = within(PixelY(std::max(left.hi, right.hi)));
    const double spanBottom = within(PixelY(std::min(left.lo, right.lo)));
    band = !(std::fabs(spanBottom - spanTop) < kBandShare * height);
  }
  int from = 0;
  int to = 0;
  if (band) {
    AddRows(heldFrom, heldTo);
    AddBand(piece.a.x, piece.b.x, e.lo <= e.hi ? e.lo : -kInfinity,
            e.lo <= e.hi ? e.hi : kInfinity);
    if (RowsBetween(PixelY(piece.a.y), PixelY(piece.b.y), from, to)) AddRows(from, to);
    Trace(piece.a, piece.b);
    return;
  }
  // The enclosure was wide for being an enclosure: the curve runs through
  // the ends and the middle.
  if (RowsBetween(PixelY(piece.a.y), PixelY(mid.y), from, to)) AddRows(from, to);
  if (RowsBetween(PixelY(mid.y), PixelY(piece.b.y), from, to)) AddRows(from, to);
  Trace(piece.a, mid);
  Trace(mid, piece.b);
}

void LineCover::EndMixedColumn() {
  // Pieces come left to right and a curve moves on gradually, so the rows
  // are nearly in order already.
  for (std::size_t i = 1; i < column_.size(); ++i) {
    const RowRun run = column_[i];
    std::size_t j = i;
    for (; j > 0 && column_[j - 1].from > run.from; --j) column_[j] = column_[j - 1];
    column_[j] = run;
  }
  const std::size_t first = runs_.size();
  for (const RowRun& run : column_) {
    if (runs_.size() > first && run.from <= runs_.back().to + 1) {
      runs_.back().to = std::max(runs_.back().to, run.to);
    } else {
      runs_.push_back(run);
    }
  }
  columnStart_.push_back(runs_.size());
  column_.clear();
}

void LineCover::Trace(const End& a, const End& b) {
  if (!tracing_) return;
  const CoverPoint start{a.x, SaturateToSingle(a.y)};
  const CoverPoint end{b.x, SaturateToSingle(b.y)};
  if (!chainOpen_) {
    chainOpen_ = true;
    chainStarts_.push_back(vertices_.size());
    PushVertex(start);
  }
  const int c = CellOf(frame_.PixelX(end.x), columns_);
  const int r = CellOf(frame_.PixelY(end.y), rows_);
  if (c == lastCellC_ && r == lastCellR_) {
    lastVertex_ = end;
    pendingVertex_ = true;
    return;
  }
  PushVertex(end);
}

void LineCover::PushVertex(const CoverPoint& point) {
  vertices_.push_back(point);
  lastCellC_ = CellOf(frame_.PixelX(point.x), columns_);
  lastCellR_ = CellOf(frame_.PixelY(point.y), rows_);
  pendingVertex_ = false;
}

void LineCover::BreakChain() {
  if (!chainOpen_) return;
  if (pendingVertex_) PushVertex(lastVertex_);
  chainOpen_ = false;
}

void LineCover::AddBand(double x0, double x1, double lo, double hi) {
  if (!tracing_) return;
  const float bottom = std::min(frame_.Top(), frame_.Bottom());
  const float top = std::max(frame_.Top(), frame_.Bottom());
  const float low = std::max(bottom, SaturateToSingle(lo));
  const float high = std::min(top, SaturateToSingle(hi));
  if (!bands_.empty()) {
    CoverBand& last = bands_.back();
    const bool sameColumn = FloorToInt(frame_.PixelX(last.x0)) == FloorToInt(frame_.PixelX(x0));
    if (sameColumn && last.x1 == x0 && low <= last.hi && high >= last.lo) {
      last.x1 = x1;
      last.lo = std::min(last.lo, low);
      last.hi = std::max(last.hi, high);
      return;
    }
  }
  bands_.push_back(CoverBand{x0, x1, low, high});
}

void LineCover::Widen(int block, std::vector<RowRun>& out, std::vector<std::size_t>& starts) const {
  out.clear();
  starts.clear();
  starts.push_back(0);
  if (block < 1) block = 1;
  // A cell's square reaches from `offset` cells before it to block - 1 +
  // offset after, as a point's square of that size does.
  const int offset = -((block - 1) / 2);
  std::vector<RowRun>& gathered = widenScratch_;
  for (int c = 0; c < columns_; ++c) {
    gathered.clear();
    // The columns whose squares reach column c.
    const int firstSource = std::max(0, c - offset - block + 1);
    const int lastSource = std::min(columns_ - 1, c - offset);
    for (int s = firstSource; s <= lastSource; ++s) {
      for (const RowRun& run : Runs(s)) {
        const int from = std::max(0, run.from + offset);
        const int to = std::min(rows_ - 1, run.to + offset + block - 1);
        if (from <= to) gathered.push_back(RowRun{from, to});
      }
    }
    std::sort(gathered.begin(), gathered.end(),
              [](const RowRun& x, const RowRun& y) { return x.from < y.from; });
    const std::size_t first = out.size();
    for (const RowRun& run : gathered) {
      if (out.size() > first && run.from <= out.back().to + 1) {
        out.back().to = std::max(out.back().to, run.to);
      } else {
        out.push_back(run);
      }
    }
    starts.push_back(out.size());
  }
}

}  // namespace line_cover
