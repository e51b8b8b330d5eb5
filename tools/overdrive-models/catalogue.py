"""The 37 built-in overdrive models in menu order: file name, display name (None: the file
name with "_" as blanks), and the circuit it is trained on. Two-input models take the drive
as their second input (a conditioned circuit has a gain range)."""

from circuits import Circuit as C

MODELS = [
    ("Ember_Drive_Knob", "Ember Drive", C((2.0, 60.0), "diode", pre=(-3.0, 4.0), mids=3.0, lp=7000.0, level=0.45)),
    ("Basalt_Overdrive_Gain6", None, C(8.0, "tanh", pre=(-4.0, 3.0), mids=4.0, mid_hz=800.0, lp=6500.0, level=0.5)),
    ("Basalt_Overdrive_Gain9", None, C(22.0, "tanh", pre=(-4.0, 3.0), mids=4.0, mid_hz=800.0, lp=6500.0, level=0.45)),
    ("Cinder_Fuzz_Treble3", None, C(30.0, "hard", hp=60.0, second=("tanh", 2.0, 4000.0), highs=-6.0, lp=5000.0, level=0.4)),
    ("Cinder_Fuzz_Treble7", None, C(30.0, "hard", hp=60.0, second=("tanh", 2.0, 4000.0), highs=3.0, lp=8000.0, level=0.4)),
    ("Quartz_Clean_Boost", "Quartz Clean", C(2.5, "cubic", hp=30.0, highs=2.0, lp=12000.0, level=0.7)),
    ("Quartz_Boost_Drive_Knob", None, C((1.0, 8.0), "cubic", hp=30.0, pre=(0.0, 3.0), highs=2.0, lp=10000.0, level=0.6)),
    ("Slate_Stack_Bass2", None, C(12.0, "bias", bias=0.3, lows=-4.0, mids=2.0, lp=7500.0, level=0.5)),
    ("Slate_Stack_Bass8", None, C(12.0, "bias", bias=0.3, lows=5.0, mids=2.0, lp=7500.0, level=0.45)),
    ("Slate_Stack_Drive_Knob", None, C((1.5, 40.0), "bias", bias=0.3, lows=2.0, mids=2.0, lp=7500.0, level=0.45)),
    ("Marble_Tube_Gain4", None, C(5.0, "bias", bias=0.15, pre=(0.0, 2.0), mids=-3.0, mid_hz=500.0, lp=9000.0, level=0.6)),
    ("Marble_Tube_Gain8", None, C(16.0, "bias", bias=0.15, pre=(0.0, 2.0), mids=-3.0, mid_hz=500.0, lp=8000.0, level=0.5)),
    ("Marble_Tube_Drive_Knob", "Marble Tube (Drive)", C((1.5, 30.0), "bias", bias=0.15, pre=(0.0, 2.0), mids=-3.0, mid_hz=500.0, lp=8500.0, level=0.5)),
    ("Onyx_Diode_Clipper", None, C(14.0, "diode", hp=50.0, lp=6000.0, level=0.55)),
    ("Onyx_Diode_Drive_Knob", None, C((2.0, 50.0), "diode", hp=50.0, lp=6000.0, level=0.5)),
    ("Flint_Halfwave_Gain5", None, C(10.0, "rectify", hp=35.0, mids=-4.0, mid_hz=650.0, lows=3.0, lp=7000.0, level=0.5)),
    ("Flint_Halfwave_Gain9", None, C(28.0, "rectify", hp=35.0, mids=-6.0, mid_hz=650.0, lows=3.0, lp=6500.0, level=0.45)),
    ("Flint_Halfwave_Drive_Knob", None, C((3.0, 40.0), "rectify", hp=35.0, mids=-5.0, mid_hz=650.0, lows=3.0, lp=6800.0, level=0.45)),
    ("Jade_Fold_Depth3", "Jade Folder Soft", C(2.0, "fold", hp=40.0, lp=8000.0, level=0.6)),
    ("Jade_Fold_Depth7", "Jade Folder Hard", C(4.0, "fold", hp=40.0, lp=7000.0, level=0.55)),
    ("Jade_Fold_Drive_Knob", None, C((1.0, 4.0), "fold", hp=40.0, lp=7500.0, level=0.55)),
    ("Obsidian_Metal_Gain10", None, C(45.0, "hard", hp=80.0, pre=(-6.0, 6.0), second=("hard", 3.0, 5000.0), mids=-8.0, mid_hz=750.0, lows=4.0, lp=6000.0, level=0.35)),
    ("Obsidian_Metal_Drive_Knob", "Obsidian Metal (Drive)", C((5.0, 60.0), "hard", hp=80.0, pre=(-6.0, 6.0), second=("hard", 3.0, 5000.0), mids=-8.0, mid_hz=750.0, lows=4.0, lp=6000.0, level=0.35)),
    ("Copper_Crunch_Gain5", None, C(9.0, "atan", pre=(-2.0, 2.0), mids=5.0, mid_hz=1000.0, lp=7000.0, level=0.5)),
    ("Copper_Crunch_Gain8", None, C(20.0, "atan", pre=(-2.0, 2.0), mids=5.0, mid_hz=1000.0, lp=6500.0, level=0.45)),
    ("Copper_Crunch_Drive_Knob", None, C((2.0, 35.0), "atan", pre=(-2.0, 2.0), mids=5.0, mid_hz=1000.0, lp=6800.0, level=0.45)),
    ("Granite_Bass_Amp_Gain3", None, C(4.0, "tanh", hp=25.0, lows=4.0, highs=-3.0, lp=5000.0, level=0.6)),
    ("Granite_Bass_Amp_Gain7", None, C(12.0, "tanh", hp=25.0, lows=4.0, highs=-3.0, lp=5000.0, level=0.5)),
    ("Granite_Bass_Amp_Drive_Knob", "Granite Bass Amp (Drive)", C((1.5, 25.0), "tanh", hp=25.0, lows=4.0, highs=-3.0, lp=5000.0, level=0.5)),
    ("Amber_Lead_Gain7", None, C(25.0, "tanh", pre=(-5.0, 5.0), second=("tanh", 1.5, 6000.0), mids=3.0, mid_hz=900.0, lp=7000.0, level=0.4)),
    ("Amber_Lead_Drive_Knob", None, C((5.0, 60.0), "tanh", pre=(-5.0, 5.0), second=("tanh", 1.5, 6000.0), mids=3.0, mid_hz=900.0, lp=6500.0, level=0.4)),
    ("Cobalt_Midhump_Tone5", None, C(15.0, "tanh", leg_hp=720.0, mids=6.0, mid_hz=720.0, lp=5500.0, level=0.5)),
    ("Cobalt_Midhump_Drive_Knob", None, C((2.0, 40.0), "tanh", leg_hp=720.0, mids=6.0, mid_hz=720.0, lp=5500.0, level=0.5)),
    ("Ivory_Vintage_Gain4", None, C(5.0, "bias", bias=0.4, highs=-4.0, lp=6000.0, level=0.6)),
    ("Ivory_Vintage_Gain8", "Ivory Vintage Cranked", C(14.0, "bias", bias=0.4, highs=-4.0, lp=5500.0, level=0.5)),
    ("Topaz_Sat_Drive_Knob", None, C((1.0, 6.0), "atan", hp=30.0, lows=2.0, highs=-2.0, lp=9000.0, level=0.65)),
    ("Topaz_Sat_Bright", "Topaz Saturator Bright", C(3.0, "atan", hp=30.0, pre=(0.0, 4.0), highs=3.0, lp=12000.0, level=0.6)),
]

assert len(MODELS) == 37
assert sum(1 for m in MODELS if m[2].conditioned) == 13
assert sum(1 for m in MODELS if m[1] is not None) == 9
assert MODELS[0][2].conditioned
