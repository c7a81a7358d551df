#pragma once
// A paint device that turns what a QPainter draws on it into report page
// operations (uReportPages.h): paths and shapes become paths, text stays
// text, pixmaps become images. Its resolution is the layout's 96 units per
// inch, so one device pixel is one layout unit. The report engine uses it for
// charts and other drawings that come from code of their own (Qt Charts).
//
//   TReportRecorder recorder(QSizeF(641, 325));
//   { QPainter p(&recorder); ...draw... }
//   page.Ops += recorder.TakeOps(offset);

#include "reports/uReportPages.h"

#include <QPaintDevice>

#include <memory>
#include <vector>

class TReportRecorderEngine;

class TReportRecorder : public QPaintDevice
{
public:
    explicit TReportRecorder(const QSizeF &size);
    ~TReportRecorder() override;

    QPaintEngine *paintEngine() const override;

    // The operations drawn so far, moved by offset (layout units); the
    // recorder is empty afterwards.
    std::vector<TReportOp> TakeOps(const QPointF &offset = QPointF());

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class TReportRecorderEngine;
    QSizeF FSize;
    std::vector<TReportOp> FOps;
    std::unique_ptr<TReportRecorderEngine> FEngine;
};
