#pragma once

// The pictures of the wavetable editor header's buttons, as SVG text drawn for this editor.
namespace ZIRKWaveTableEditorIcons
{
    // The picture a header button shows, by its component name; an empty picture for others.
    const char* svgFor (const char* buttonName) noexcept;
    // The magnifying glass with a plus beside the frequency-domain zoom.
    const char* zoomInSvg() noexcept;
}
