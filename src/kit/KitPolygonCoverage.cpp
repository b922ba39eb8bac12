/*
 * Turns the polygon into a libart path, resolves its crossings, applies the odd-even rule and
 * renders the result into the mask, freeing each stage's input once the next stage has been built
 * from it.
 */
#include "kit/KitPolygonCoverage.h"

#include <libart_lgpl/art_gray_svp.h>
#include <libart_lgpl/art_misc.h>
#include <libart_lgpl/art_svp.h>
#include <libart_lgpl/art_svp_vpath.h>
#include <libart_lgpl/art_svp_wind.h>
#include <libart_lgpl/art_vpath.h>

#include <vector>

void KitPolygonCoverage(const POINT* points, int count, POINT origin, KitBitmapHandle* mask)
{
    std::vector<ArtVpath> path;
    path.reserve(std::size_t(count) + 2);
    const auto at = [&](const POINT& p, ArtPathcode code) {
        path.push_back(ArtVpath{code, double(p.x) - origin.x, double(p.y) - origin.y});
    };
    at(points[0], ART_MOVETO);
    for (int i = 1; i < count; ++i)
        at(points[i], ART_LINETO);
    // A list that already ends on its first point gets no second closing line, which would have
    // zero length.
    if (points[count - 1].x != points[0].x || points[count - 1].y != points[0].y)
        at(points[0], ART_LINETO);
    path.push_back(ArtVpath{ART_END, 0, 0});

    // The slight jitter keeps coincident points and edges from upsetting the uncrossing step.
    ArtVpath* perturbed = art_vpath_perturb(path.data());
    ArtSVP* svp = art_svp_from_vpath(perturbed);
    art_free(perturbed);
    ArtSVP* uncrossed = art_svp_uncross(svp);
    art_svp_free(svp);
    ArtSVP* rewound = art_svp_rewind_uncrossed(uncrossed, ART_WIND_RULE_ODDEVEN);
    art_svp_free(uncrossed);
    art_gray_svp_aa(rewound, 0, 0, mask->Width, mask->Height, mask->Bits(), mask->BytesPerLine);
    art_svp_free(rewound);
}
