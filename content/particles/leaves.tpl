/ leaves: autumn leaves falling from a tree /
ADD VolumnEmitter Emitter
ADD SimpleKiller Killer
ADD PointRender2D Renderer
ADD SimpleForce Action
ADD FadeIn Action
ADD SimpleDecay Action
DATA Size 10
DATA Texture "Resource\Particles\leaf.pic"
DATA SrcBlend 5
DATA DestBlend 6
DATA EmitterDir 0.35 1 0
DATA EmitterUp 0 0 -1
DATA EmitterSize 70 0 30
DATA EmitTimer -1
DATA EmitCount 1
DATA Damping 0
DATA Mass 0
DATA ParticleSize 3.5
DATA SizeFuzzy 2.3
DATA Age 2.4
DATA DecayLimit 0.35
DATA Speed 0.55
DATA SpeedFuzzy 0.37
DATA InitColor 240 150 50
DATA FinalColor 170 70 30
