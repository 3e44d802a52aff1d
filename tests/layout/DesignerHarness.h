#pragma once
// A designer controller over a recording canvas and a scripted window, with
// the platform services recorded: what the designer tests drive.
#include "common/canvas/RecordingCanvas.h"
#include "common/text/SjisLiteral.h"
#include "layout/designer-core/DesignerController.h"
#include "layout/designer-core/DesignerUi.h"
#include "platform/Services.h"

#include <string>
#include <vector>

namespace designer_test {

inline std::vector<std::string> JapaneseFaces()
{
    return {"ＭＳ ゴシック"_sj, "ＭＳ 明朝"_sj};
}

struct DesignerHarness {
    explicit DesignerHarness(std::vector<std::string> faces = JapaneseFaces())
        : controller(ui, canvas, std::move(faces))
    {
    }

    // An object of a kind on the current page in front of the others.
    EstimFormData& Add(LayoutObjectKind kind, LayoutRect r, int* id = nullptr)
    {
        LayoutDocument& doc = controller.Document();
        const int made = doc.NewObject();
        if (id != nullptr)
            *id = made;
        EstimFormData& o = *doc.Object(made);
        o.kind = kind;
        o.SetBounds(r);
        if (kind == LayoutObjectKind::FreeString || kind == LayoutObjectKind::InsertData) {
            o.SetText("");
            o.SetFontName("ＭＳ 明朝"_sj);
            o.fontSize = 100;
        }
        return o;
    }

    // An object added and selected; its id.
    int AddSelected(LayoutObjectKind kind, LayoutRect r)
    {
        int id = -1;
        Add(kind, r, &id);
        controller.SelectObject(id);
        return id;
    }

    // A click: down, the moves, up (canvas pixels).
    void Drag(sorvi::canvas::Point from, const std::vector<sorvi::canvas::Point>& moves, sorvi::canvas::Point to)
    {
        controller.CanvasMouseDown(MouseButton::Left, from.x, from.y);
        for (const sorvi::canvas::Point& m : moves)
            controller.CanvasMouseMove(m.x, m.y);
        controller.CanvasMouseUp(to.x, to.y);
    }

    sorvi::platform::ScopedRecordingServices services;
    ScriptedDesignerUi ui;
    sorvi::canvas::RecordingCanvas canvas;
    DesignerController controller;
};

} // namespace designer_test
