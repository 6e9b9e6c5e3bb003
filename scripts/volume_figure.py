# The help guide's figure of a volume: the relaxed cells (relaxation class low to full) of the demo's
# large longwall roof with the coal seams cutting through them, drawn offscreen by ParaView.
#   ostrel init-db ostrel.mdb --demo
#   ostrel volume --project "Demo Panel LW101" --model roof-large --distance 5 --to 405 --step 5 --out demo.vti
#   pvbatch --force-offscreen-rendering scripts/volume_figure.py demo.vti volume.png
import sys
from paraview.simple import *

volume_file, picture = sys.argv[1], sys.argv[2]
seams_file = volume_file[:-4] + ".vtp"

volume = XMLImageDataReader(FileName=[volume_file])
relaxed = Threshold(Input=volume)
relaxed.Scalars = ["CELLS", "RelaxationClass"]
relaxed.LowerThreshold = 1
relaxed.UpperThreshold = 4
# Cut at the panel centre, so that the relaxed zone shows its cross-section where the seams meet it.
half = Clip(Input=relaxed)
half.ClipType = "Plane"
half.ClipType.Origin = [125, 0, 0]
half.ClipType.Normal = [1, 0, 0]
half.Invert = 1
seams = XMLPolyDataReader(FileName=[seams_file])

view = CreateView("RenderView")
view.ViewSize = [900, 560]
view.UseColorPaletteForBackground = 0
view.Background = [1, 1, 1]
view.OrientationAxesVisibility = 1

outline = Show(Outline(Input=volume), view)
outline.DiffuseColor = [0.3, 0.3, 0.3]
shown = Show(half, view)
ColorBy(shown, ("CELLS", "RelaxationClass"))
lut = GetColorTransferFunction("RelaxationClass")
lut.InterpretValuesAsCategories = 1
lut.Annotations = ["1", "low", "2", "medium", "3", "high", "4", "full"]
lut.IndexedColors = [1.0, 1.0, 0.5, 1.0, 0.7, 0.2, 0.9, 0.3, 0.1, 0.6, 0.0, 0.0]
bar = GetScalarBar(lut, view)
bar.Title = "Relaxation"
bar.ComponentTitle = ""
bar.TitleColor = bar.LabelColor = [0, 0, 0]
shown.SetScalarBarVisibility(view, True)
planes = Show(seams, view)
planes.ColorArrayName = [None, ""]
planes.DiffuseColor = [0.1, 0.25, 0.8]
planes.Opacity = 0.45

view.CameraPosition = [700, -380, 120]
view.CameraFocalPoint = [100, 205, -290]
view.CameraViewUp = [-0.2, 0.3, 0.93]
view.ResetCamera(False)
Render(view)
SaveScreenshot(picture, view, ImageResolution=[900, 560], CompressionLevel="9")
