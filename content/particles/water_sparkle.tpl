/ water_sparkle: glints of light on the river /
ADD VolumnEmitter Emitter
ADD SimpleKiller Killer
ADD PointRender2D Renderer
ADD SimpleForce Action
ADD FadeIn Action
ADD SimpleDecay Action
DATA Size 16
DATA Texture "Resource\Particles\star.pic"
DATA SrcBlend 5
DATA DestBlend 2
DATA EmitterDir 0 1 0
DATA EmitterUp 0 0 -1
DATA EmitterSize 320 0 60
DATA EmitTimer -1
DATA EmitCount 2
DATA Damping 0
DATA Mass 0
DATA ParticleSize 3
DATA SizeFuzzy 3.3
DATA Age 0.6
DATA DecayLimit 0.6
DATA Speed 0
DATA InitColor 255 255 240
DATA FinalColor 200 240 255
